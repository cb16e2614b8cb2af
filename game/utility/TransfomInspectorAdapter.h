#pragma once
// Transform operations as handlers for scene wiring, acting on `target` (this object's transform
// when scene data leaves it empty; a target destroyed later is not replaced). Remembers the
// target's world position from before its first frame, or as SetStartPosition gives it.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Tarvex::Utility {

class TransfomInspectorAdapter : public Engine::Script<TransfomInspectorAdapter> {
public:
    Engine::Handle<Engine::Transform> target;

    void SetStartPosition(Engine::Vector3 position) { _startPosition = position; }
    void ResetStartPosition() { target->SetPosition(_startPosition); }
    // The stored vector written as a local position.
    void ResetStartLocalPosition() { target->SetLocalPosition(_startPosition); }
    void ResetPosition() { target->SetPosition(Engine::Vector3(0)); }
    void ResetLocalPosition() { target->SetLocalPosition(Engine::Vector3(0)); }
    void MoveTo(Engine::Vector3 destination) { target->SetPosition(destination); }
    void MoveToLocal(Engine::Vector3 destination) { target->SetLocalPosition(destination); }
    void ResetRotation() { target->SetRotation(Engine::Math::Identity()); }
    void ResetLocalRotation() { target->SetLocalRotation(Engine::Math::Identity()); }
    // Euler angles in degrees.
    void RotateTo(Engine::Vector3 rotation) { target->SetEulerAngles(rotation); }
    void RotateToLocal(Engine::Vector3 rotation) { target->SetLocalEulerAngles(rotation); }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("target", target);
        v.Handler("SetStartPosition", &TransfomInspectorAdapter::SetStartPosition);
        v.Handler("ResetStartPosition", &TransfomInspectorAdapter::ResetStartPosition);
        v.Handler("ResetStartLocalPosition", &TransfomInspectorAdapter::ResetStartLocalPosition);
        v.Handler("ResetPosition", &TransfomInspectorAdapter::ResetPosition);
        v.Handler("ResetLocalPosition", &TransfomInspectorAdapter::ResetLocalPosition);
        v.Handler("MoveTo", &TransfomInspectorAdapter::MoveTo);
        v.Handler("MoveToLocal", &TransfomInspectorAdapter::MoveToLocal);
        v.Handler("ResetRotation", &TransfomInspectorAdapter::ResetRotation);
        v.Handler("ResetLocalRotation", &TransfomInspectorAdapter::ResetLocalRotation);
        v.Handler("RotateTo", &TransfomInspectorAdapter::RotateTo);
        v.Handler("RotateToLocal", &TransfomInspectorAdapter::RotateToLocal);
    }

protected:
    void Start() override {
        if (!target) target = &transform();
        _startPosition = target->Position();
    }

private:
    Engine::Vector3 _startPosition{0};
};

}  // namespace Tarvex::Utility
