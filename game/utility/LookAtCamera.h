#pragma once
// Turns the object's forward axis towards the main camera after every frame's updates, with
// `worldUp` as up (a zero `worldUp` becomes (0, 1, 0) and stays so), then applies the rotation the
// object had before its first frame (with KeepOriginalRotation) and `additionalRotation`. Needs a
// main camera.
//
// Only for the eye, so it does nothing while the object is out of the camera's sight (VisualGate;
// back in view it turns at once), and it turns again only when the direction to the camera has
// moved by more than kTolerance degrees since its last turn (or the parent turned, a field
// changed, or somebody else turned it): a glint a few metres away then lags by less than a
// pixel. A turn costs two square roots and no matrices refreshed, and equals
// Math::LookRotation's up to rounding; a frame without one costs a few compares.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/utility/VisualGate.h"

namespace Tarvex::Utility {

class LookAtCamera : public Engine::Script<LookAtCamera> {
public:
    static constexpr float kTolerance = 0.5f;  // degrees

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
    // Everything the turn depends on besides the direction to the camera and `_original` (fixed
    // at Start).
    struct Inputs {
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
    Engine::Vector3 _facing{0};               // from the object to the camera, at the last turn
    Engine::Quaternion _written{1, 0, 0, 0};  // the local rotation of the last turn
    bool _turned = false;
    VisualGate _gate;
};

}  // namespace Tarvex::Utility
