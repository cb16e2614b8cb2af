#pragma once
// Shakes its object's local position (in practice the camera or its parent) on request, with the
// duration, strength, oscillations, direction randomness and easing that scene data gives; there
// are no defaults. A new shake first brings a running one to rest, so shakes never drift.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

class CameraShake : public Engine::Script<CameraShake> {
public:
    void Shake();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("shakeDuration", shakeDuration);
        v.Field("shakeEase", shakeEase);
        v.Field("shakeStrenght", shakeStrenght);
        v.Field("vibrato", vibrato);
        v.Field("randomness", randomness);
        v.Handler("Shake", &CameraShake::Shake);
    }

    float shakeDuration = 0;  // seconds
    Engine::Ease shakeEase = Engine::Ease::Unset;
    Engine::Vector3 shakeStrenght{0};  // largest displacement per axis, local units
    int vibrato = 0;                   // oscillations
    float randomness = 0;              // degrees, 0 to 180
};
