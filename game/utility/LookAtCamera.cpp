#include "game/utility/LookAtCamera.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/utility/LookAtTargetObject.h"

namespace Tarvex::Utility {

using namespace Engine;

void LookAtCamera::Start() { _original = transform().Rotation(); }

void LookAtCamera::LateUpdate() {
    Camera& camera = *Handle<Camera>(Camera::Main(world()));
    LookAtTargetObject::TurnTowards(transform(), camera.transform().Position(), worldUp);
    if (KeepOriginalRotation) transform().SetRotation(transform().Rotation() * _original);
    transform().SetRotation(transform().Rotation() * Math::Euler(additionalRotation));
}

}  // namespace Tarvex::Utility
