#include "game/utility/LookAtCamera.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Tarvex::Utility {

using namespace Engine;

void LookAtCamera::Start() {
    _original = transform().Rotation();
    _turned = false;  // a copy of a live object starts afresh
}

void LookAtCamera::LateUpdate() {
    Camera& camera = *Handle<Camera>(Camera::Main(world()));
    if (worldUp == Vector3(0)) worldUp = Math::kUp;
    Transform& self = transform();
    Inputs now{camera.transform().Position(), self.Position(),
               self.Parent() ? self.Parent()->Rotation() : Math::Identity(), worldUp, additionalRotation,
               KeepOriginalRotation};
    if (_turned && now == _last && self.LocalRotation() == _written) return;
    if (!_turned || now.additionalRotation != _last.additionalRotation) _extra = Math::Euler(additionalRotation);
    Quaternion rotation = Math::LookRotation(now.camera - now.position, worldUp);
    if (KeepOriginalRotation) rotation = rotation * _original;
    self.SetRotation(rotation * _extra);
    _last = now;
    _written = self.LocalRotation();
    _turned = true;
}

}  // namespace Tarvex::Utility
