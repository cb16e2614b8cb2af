#pragma once
// Spins an object about its own axes at a constant rate, by scaled frame time. The turn of a frame
// is worked out again only when the rate or the frame time changed; it costs a quaternion product
// on the local rotation per frame. Only for the eye: while the object is out of the camera's
// sight (VisualGate) it keeps count of the time instead and, back in view, turns by all of it
// in one step.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/utility/VisualGate.h"

class AutoRotator : public Engine::Script<AutoRotator> {
public:
    // Degrees per second about the object's own x, y and z.
    Engine::Vector3 Speed{0};

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("Speed", Speed);
    }

protected:
    void Start() override;
    void Update() override;

private:
    void Turn(const Engine::Quaternion& step);

    Engine::Vector3 _stepDegrees{0};       // Speed times the frame time of _step
    Engine::Quaternion _step{1, 0, 0, 0};  // Math::Euler(_stepDegrees)
    double _owedSeconds = 0;               // of turning, while out of sight
    float _reach = 0;                      // around the parent: the offset and the piece
    Tarvex::Utility::VisualGate _gate;
};
