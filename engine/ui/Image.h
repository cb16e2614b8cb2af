#pragma once
// An interface picture: a sprite tinted by the graphic's colour (white shows the sprite as it is;
// without a sprite, a plain rectangle of the colour). overrideSprite, while set, is shown instead
// of sprite: a Button's sprite swap uses it, so that `sprite` stays the normal look that game code
// sets. With preserveAspect the sprite keeps its proportions, centred in the rectangle.
//
// A material, when set, draws the rectangle instead of the "Sprite" shader (a screen cover whose
// shader reads its own parameters, such as "_Progress"). It draws as it is set, with its own
// textures; the image's colour reaches it as the vertex colour, and its uv runs 0 to 1 across the
// sprite's region (the whole rectangle without a sprite).
#include "engine/core/Asset.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Image final : public Script<Image, Graphic> {
public:
    AssetRef<Sprite> sprite;
    AssetRef<Sprite> overrideSprite;
    AssetRef<Material> material;
    bool preserveAspect = false;

    // What is drawn: overrideSprite when set, else sprite (nullptr for a plain rectangle).
    Sprite* ActiveSprite() const { return overrideSprite ? overrideSprite.Get() : sprite.Get(); }
    void SetSprite(Sprite* value) { sprite = value; }
    // Sizes the rectangle to the active sprite's pixels; nothing without a sprite.
    void SetNativeSize();
    // Where the sprite is drawn in the element's local space: the rectangle itself, or the
    // largest part of it with the sprite's proportions when preserveAspect is set.
    Rect DrawRect() const;
    Rect DrawRect(const Rect& rect) const;

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v.Field("sprite", sprite);
        v.Field("material", material);
        v.Field("preserveAspect", preserveAspect);
        v.Handler("SetSprite", &Image::SetSprite);
        v.Handler("SetNativeSize", &Image::SetNativeSize);
    }
};

}  // namespace Engine
