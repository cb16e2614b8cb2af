#pragma once
// Base of what an interface draws: Image and Text. A graphic has a colour (its alpha fades it)
// and may be a raycast target, which the pointer hits where its RectTransform's rectangle is drawn
// on the screen; a fully transparent target still catches the pointer, one scaled to nothing
// does not. Below a canvas, a graphic without a RectTransform has an empty rectangle. Image and
// Text are the graphics the interface lays out, hits and draws.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Red, green and blue stay as they are.
    void SetAlpha(float alpha) { color.a = alpha; }

    RectTransform* rectTransform() const;
    // The root canvas that draws this graphic; nullptr when it is in the 3D world.
    Canvas* canvas() const;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
        v.Handler("SetAlpha", &Graphic::SetAlpha);
    }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    // The canvas lists enabled graphics: both tell the interface its layout changed. Overrides
    // call them.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
