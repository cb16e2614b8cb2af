#pragma once
// Keeps the horizontal field of view of the reference screen on every screen shape: at creation it
// turns the reference's vertical angle into the vertical angle that the present screen needs and
// gives it to the main camera. The screen's shape is read once; a later change is not followed.
//
// While a virtual camera is live the camera brain, not the camera, supplies the field of view, so
// the same angle is also given, every frame, to each enabled virtual camera (those of levels loaded
// later too): every shot then keeps the reference screen's width. Costs: a pass over the enabled
// virtual cameras per frame, no allocation.
//
// Needs a main camera when it is created: put it after the Camera on the main camera's object.
#include "engine/core/Behaviour.h"

class CameraAutoFOV : public Engine::Script<CameraAutoFOV> {
public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("referenceVerticalFOV", referenceVerticalFOV);
        v.Field("referenceAspectRatio", referenceAspectRatio);
    }

    float referenceVerticalFOV = 60;       // degrees, designed for the reference screen
    float referenceAspectRatio = 0.5625f;  // width over height: 9 by 16, portrait

protected:
    void Awake() override;
    void Update() override;

private:
    // The vertical angle (degrees) that keeps the reference's horizontal angle at `aspect` (width
    // over height).
    float VerticalFOVFor(float aspect) const;

    float _verticalFOV = 0;  // 0 until given at creation
};
