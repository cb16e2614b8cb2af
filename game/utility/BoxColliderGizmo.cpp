/*
 * The two draw hooks split the work by `OnSelectedOnly`: for either value just one of them reaches
 * DrawGizmo, so a selected object is not drawn twice.
 */
#include "game/utility/BoxColliderGizmo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Tarvex::Utility {

void BoxColliderGizmo::OnValidate() {
    if (!boxCollider) boxCollider = Engine::Handle<Engine::BoxCollider>(GetComponent<Engine::BoxCollider>());
}

void BoxColliderGizmo::OnDrawGizmos(Gizmos& gizmos) {
    if (!OnSelectedOnly) DrawGizmo(gizmos);
}

void BoxColliderGizmo::OnDrawGizmosSelected(Gizmos& gizmos) {
    if (OnSelectedOnly) DrawGizmo(gizmos);
}

void BoxColliderGizmo::DrawGizmo(Gizmos& gizmos) {
    if (!boxCollider) return;
    // Centre and size are in the collider's local space; the matrix makes the box follow the
    // object's position, rotation and scale.
    gizmos.matrix = transform().LocalToWorldMatrix();
    gizmos.color = color;
    gizmos.DrawCube(boxCollider->Center(), boxCollider->Size());
}

}  // namespace Tarvex::Utility
