#pragma once
// A picture for an Image: a whole texture (a PNG) or a rectangle of one (a region of an atlas),
// in the texture's pixels with the origin at the bottom left.
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Sprite : public Asset {
public:
    Sprite() = default;
    // The whole of `texture`, or its `region` when that is not empty.
    explicit Sprite(Texture2D* texture, Rect region = {}) : texture(texture), rect(region) {}

    AssetRef<Texture2D> texture;
    // Empty: the whole texture.
    Rect rect;

    // The sprite's rectangle in the texture's pixels (empty without a texture).
    Rect PixelRect() const;
    // Its natural size in pixels.
    Vector2 Size() const { return PixelRect().Size(); }
    // Its corners in texture coordinates (0 to 1).
    Rect UvRect() const;

    template <class V>
    void Reflect(V& v) {
        v.Field("texture", texture, FieldFlag::Required);
        v.Field("rect", rect);
    }
};

}  // namespace Engine
