/*
 * Destroys itself at creation in a world without an EditorSession; otherwise appends one flat box
 * to the list at each gizmo pass.
 */
#include "game/utility/RangeGizmo.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/utility/EditorSession.h"

namespace Tarvex::Utility {

namespace {

constexpr float kThickness = 0.02f;  // a flat square, thick enough to see edge-on

}  // namespace

void RangeGizmo::Awake() {
    if (!EditorSession::IsRunning(world())) world().Destroy(*this);
}

void RangeGizmo::OnDrawGizmos(Gizmos& gizmos) {
    // DrawCube takes full edge lengths: a range of 3 gives a 6 by 6 square.
    float width = 2 * range.Value();
    // Translation only, so the object's rotation and scale do not alter the square.
    gizmos.matrix = glm::translate(Engine::Matrix4(1), transform().Position());
    gizmos.color = gizmoColor;
    gizmos.DrawCube(Engine::Vector3(0), Engine::Vector3(width, kThickness, width));
}

}  // namespace Tarvex::Utility
