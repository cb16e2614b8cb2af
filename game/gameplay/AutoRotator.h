#pragma once
// Spins an object about its own axes at a constant rate, by scaled frame time. The turn of a frame
// is worked out again only when the rate or the frame time changed; it costs a quaternion product
// on the local rotation per frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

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
    void Update() override;

private:
    Engine::Vector3 _stepDegrees{0};       // Speed times the frame time of _step
    Engine::Quaternion _step{1, 0, 0, 0};  // Math::Euler(_stepDegrees)
};
