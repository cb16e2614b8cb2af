#pragma once
// Turns the object's forward axis towards the main camera after every frame's updates, with
// `worldUp` as up (a zero `worldUp` becomes (0, 1, 0) and stays so), then applies the rotation the
// object had before its first frame (with KeepOriginalRotation) and `additionalRotation`. Needs a
// main camera.
//
// Costs one turn (three square roots, three divisions, no matrices refreshed) and one local
// rotation write per frame, and nothing while the camera's position, the object's position, its
// parent's rotation and the fields stay the same (and nobody else turned it since). The turn
// equals Math::LookRotation's up to rounding.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Tarvex::Utility {

class LookAtCamera : public Engine::Script<LookAtCamera> {
public:
    Engine::Vector3 worldUp = Engine::Math::kUp;
    bool KeepOriginalRotation = false;
    // Euler angles in degrees, applied last: (0, 180, 0) turns the forward axis away from the camera.
    Engine::Vector3 additionalRotation{0};

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("worldUp", worldUp);
        v.Field("KeepOriginalRotation", KeepOriginalRotation);
        v.Field("additionalRotation", additionalRotation);
    }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // Everything the turn depends on, besides `_original` (fixed at Start).
    struct Inputs {
        Engine::Vector3 camera{0};
        Engine::Vector3 position{0};
        Engine::Quaternion parentRotation{1, 0, 0, 0};
        Engine::Vector3 worldUp{0};
        Engine::Vector3 additionalRotation{0};
        bool keepOriginal = false;
        bool operator==(const Inputs&) const = default;
    };

    Engine::Quaternion _original{1, 0, 0, 0};
    // Applied after the look rotation: _original (when kept) times Math::Euler(additionalRotation).
    Engine::Quaternion _after{1, 0, 0, 0};
    Inputs _last;
    Engine::Quaternion _written{1, 0, 0, 0};  // the local rotation of the last turn
    bool _turned = false;
};

}  // namespace Tarvex::Utility
