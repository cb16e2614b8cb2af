#pragma once
// Holds the object's world rotation at what it was at creation: every frame undoes any turn.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Tarvex::Utility {

class LockRotation : public Engine::Script<LockRotation> {
public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Quaternion initialRotation{1, 0, 0, 0};
};

}  // namespace Tarvex::Utility
