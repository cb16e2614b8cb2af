#pragma once
// A sky and its haze for the camera on the same object. Behind everything opaque the camera
// draws a gradient from `horizonColor` at the horizon (and below it) to `zenithColor` at
// `horizonHeight` (the sine of the elevation where the zenith colour is reached) and above;
// lit surfaces ("Lit", "Transparent") fade into `horizonColor` with their distance
// from the camera, from nothing at `fogStart` to `fogAmount` at `fogEnd`, so the ground meets
// the sky in a soft band instead of an edge. Without a Sky the camera clears to its background
// colour and nothing is hazed. Plain data: the draw list reads it each frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

class Camera;

class Sky : public Script<Sky> {
public:
    Color zenithColor{0.36f, 0.69f, 0.93f, 1};
    Color horizonColor{0.87f, 0.94f, 0.98f, 1};
    float horizonHeight = 0.2f;
    float fogStart = 40;
    float fogEnd = 400;
    float fogAmount = 0.85f;

    // The enabled sky on the camera's object, else nullptr.
    static const Sky* Of(const Camera& camera);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("zenithColor", zenithColor);
        v.Field("horizonColor", horizonColor);
        v.Field("horizonHeight", horizonHeight);
        v.Field("fogStart", fogStart);
        v.Field("fogEnd", fogEnd);
        v.Field("fogAmount", fogAmount);
    }
};

}  // namespace Engine
