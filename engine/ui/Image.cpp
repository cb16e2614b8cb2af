/*
 * Works out the pixel size and drawn area of a picture from the active sprite and the element's
 * rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace Engine {

void Image::SetNativeSize() {
    const Sprite* shown = ActiveSprite();
    RectTransform* rect = rectTransform();
    if (!shown || !rect) return;
    // With a 300 wide rectangle and sizeDelta 100, the anchors span 200, so a 64 pixel sprite
    // gives sizeDelta -136.
    Vector2 size = shown->Size();
    // Stretched anchors already span part of the parent: sizeDelta adds to that span.
    rect->sizeDelta = size - (rect->Size() - rect->sizeDelta);
}

Rect Image::DrawRect() const {
    const RectTransform* rect = rectTransform();
    return rect ? DrawRect(rect->rect()) : Rect{};
}

Rect Image::DrawRect(const Rect& r) const {
    const Sprite* shown = ActiveSprite();
    if (!preserveAspect || !shown || shown->Size().x <= 0 || shown->Size().y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    Vector2 spriteSize = shown->Size();
    // The tighter axis decides: 200 x 100 in a 100 x 100 rectangle scales by 0.5 to 100 x 50,
    // leaving 25 above and below.
    float scale = std::min(r.width / spriteSize.x, r.height / spriteSize.y);
    Vector2 size = spriteSize * scale;
    Vector2 min = r.Center() - size * 0.5f;
    return {min.x, min.y, size.x, size.y};
}

}  // namespace Engine
