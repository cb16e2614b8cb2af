#pragma once
// Turns the object's forward axis towards `target` after every frame's updates, with `worldUp` as
// up (a zero `worldUp` becomes (0, 1, 0)), then applies `postRotation`. Skips the frame quietly
// while the target is absent or destroyed.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/data/Reference.h"

namespace Tarvex::Utility {

class LookAtTargetObject : public Engine::Script<LookAtTargetObject> {
public:
    Engine::ObjectRef target;
    Engine::Vector3 worldUp = Engine::Math::kUp;
    // Euler angles in degrees, applied after the look rotation.
    Engine::Vector3 postRotation{0};

    // The look rotation towards `point`; `up` is reset to (0, 1, 0) first when it is zero.
    static void TurnTowards(Engine::Transform& transform, const Engine::Vector3& point, Engine::Vector3& up);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("target", target);
        v.Field("worldUp", worldUp);
        v.Field("postRotation", postRotation);
    }

protected:
    void LateUpdate() override;
};

}  // namespace Tarvex::Utility
