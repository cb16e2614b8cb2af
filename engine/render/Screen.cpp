/*
 * Keeps width and height at 1 or more, so Aspect never divides by zero, and gives worlds without a
 * Screen one shared constant.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

void Screen::SetSize(int width, int height, float dpiScale) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    _dpiScale = dpiScale > 0 ? dpiScale : 1;
}

const Screen& Screen::Of(const World& world) {
    static const Screen fallback;  // immutable: the portrait default
    const Screen* screen = world.TryGet<Screen>();
    return screen ? *screen : fallback;
}

}  // namespace Engine
