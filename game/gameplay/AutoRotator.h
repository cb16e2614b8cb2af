#pragma once
// Spins an object about its own axes at a constant rate, by scaled frame time.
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
};
