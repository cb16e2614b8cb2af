#pragma once
// Moves an object up and down from where it stood at creation, along an easing curve: a triangle
// wave of game time runs the curve from 0 to 1 and back, one cycle every 2 / speed seconds. The
// object's world x and z stay those of its rest position, whatever its parents do. Only for the
// eye: it rests while the object is out of the camera's sight (VisualGate: about its rest position,
// not about its parent, which may be metres away) and, being a function of the game clock, is
// where it would be when it comes back into view.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/AnimationCurve.h"
#include "game/utility/VisualGate.h"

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
    void Start() override;
    void Update() override;

private:
    const Engine::Transform& Anchor() const;

    Engine::Vector3 startPos{0};
    float _reach = 0;  // around the rest position: the swing and the piece
    Tarvex::Utility::VisualGate _gate;
};
