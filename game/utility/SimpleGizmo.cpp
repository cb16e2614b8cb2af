/*
 * Draws a box in local space, with the object's matrix set beforehand to place it.
 */
#include "game/utility/SimpleGizmo.h"

#include "engine/core/Transform.h"

namespace Tarvex::Utility {

void SimpleGizmo::OnDrawGizmos(Gizmos& gizmos) {
    gizmos.matrix = transform().LocalToWorldMatrix();
    gizmos.color = color;
    gizmos.DrawCube(Engine::Vector3(0), size);
}

}  // namespace Tarvex::Utility
