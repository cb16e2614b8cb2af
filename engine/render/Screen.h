#pragma once
// The size of what the world is drawn on, in pixels (the window's drawable size, which is larger
// than its size in points on high-density displays). The application shell keeps it up to date;
// headless runs set it from their options so that cameras keep the aspect the window would have.
// A world without one reads the portrait default.
#include "engine/core/System.h"

namespace Engine {

class World;

class Screen final : public System {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    Screen(int width = kDefaultWidth, int height = kDefaultHeight) { SetSize(width, height); }

    int Width() const { return _width; }
    int Height() const { return _height; }
    float Aspect() const { return static_cast<float>(_width) / static_cast<float>(_height); }
    // Pixels per point: 2 on a typical high-density display.
    float DpiScale() const { return _dpiScale; }
    // Sizes below one pixel are raised to one (a minimised window).
    void SetSize(int width, int height, float dpiScale = 1);

    // The world's screen, or the default portrait size when it has none.
    static const Screen& Of(const World& world);

private:
    int _width = kDefaultWidth;
    int _height = kDefaultHeight;
    float _dpiScale = 1;
};

}  // namespace Engine
