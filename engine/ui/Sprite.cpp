/*
 * Resolves a sprite's region to pixels and to texture coordinates; both fall back when the region
 * or texture is absent.
 */
#include "engine/ui/Sprite.h"

namespace Engine {

Rect Sprite::PixelRect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    const Texture2D* t = texture.Get();
    return t ? Rect{0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())} : Rect{};
}

Rect Sprite::UvRect() const {
    const Texture2D* t = texture.Get();
    // The full unit square avoids dividing by a zero texture size.
    if (!t || t->Width() <= 0 || t->Height() <= 0) return {0, 0, 1, 1};
    Rect r = PixelRect();
    Vector2 size(t->Width(), t->Height());
    return Rect::MinMax(r.Min() / size, r.Max() / size);
}

}  // namespace Engine
