#pragma once
// Moves an object up and down from where it stood at creation, along an easing curve: a triangle
// wave of game time runs the curve from 0 to 1 and back, one cycle every 2 / speed seconds. The
// object's world x and z stay those of its rest position.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/AnimationCurve.h"

class PingPongMover : public Engine::Script<PingPongMover> {
public:
    float speed = 1;
    // Height of the motion, world units.
    float magnitude = 0.5f;
    // Downwards instead of upwards.
    bool isReverse = false;
    // Choose isReverse at random at creation.
    bool randomReverse = false;
    // From the wave's 0..1 to a share of `magnitude`.
    Engine::AnimationCurve easeCurve;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("speed", speed);
        v.Field("magnitude", magnitude);
        v.Field("isReverse", isReverse);
        v.Field("randomReverse", randomReverse);
        v.Field("easeCurve", easeCurve);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Vector3 startPos{0};
};
