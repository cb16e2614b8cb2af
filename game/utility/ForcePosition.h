#pragma once
// Pins the object's world x to 0 at every physics step, keeping its y and z.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace Tarvex::Utility {

class ForcePosition : public Engine::Script<ForcePosition> {
public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

protected:
    void FixedUpdate() override {
        Engine::Vector3 p = transform().Position();
        transform().SetPosition({0, p.y, p.z});
    }
};

}  // namespace Tarvex::Utility
