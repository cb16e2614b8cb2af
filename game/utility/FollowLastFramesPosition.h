#pragma once
// Puts the object at `target`'s world position at every physics step (before the step moves
// anything). Needs `target`.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace Tarvex::Utility {

class FollowLastFramesPosition : public Engine::Script<FollowLastFramesPosition> {
public:
    Engine::Handle<Engine::Transform> target;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("target", target, Engine::FieldFlag::Required);
    }

protected:
    void FixedUpdate() override { transform().SetPosition(target->Position()); }
};

}  // namespace Tarvex::Utility
