/*
 * Each LateUpdate resolves the target, writes the look rotation through the static TurnTowards,
 * then reads that back to add the extra turn.
 */
#include "game/utility/LookAtTargetObject.h"

#include "engine/core/GameObject.h"

namespace Tarvex::Utility {

using namespace Engine;

void LookAtTargetObject::TurnTowards(Transform& transform, const Vector3& point, Vector3& up) {
    // Written through the reference, so the caller's field keeps the replacement.
    if (up == Vector3(0)) up = Math::kUp;
    transform.SetRotation(Math::LookRotation(point - transform.Position(), up));
}

void LookAtTargetObject::LateUpdate() {
    Handle<GameObject> object = target.Value();
    if (!object) return;
    TurnTowards(transform(), object->transform().Position(), worldUp);
    // Multiplied on the right, so the extra turn is about the object's own, already turned axes.
    transform().SetRotation(transform().Rotation() * Math::Euler(postRotation));
}

}  // namespace Tarvex::Utility
