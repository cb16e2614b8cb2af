/*
 * Walks an object tree depth first and lets the gizmo components on it append to one shared list,
 * a parent's boxes before its children's.
 */
#include "game/utility/Gizmos.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Tarvex::Utility {

void CollectGizmos(const Engine::GameObject& root, const Engine::GameObject* selected, Gizmos& gizmos) {
    // An inactive object ends the walk here, so nothing below it draws either.
    if (!root.ActiveInHierarchy()) return;
    for (const auto& component : root.Components())
        if (auto* source = dynamic_cast<GizmoSource*>(component.get())) {
            // The matrix and colour left by the previous source are still set at this call, so a
            // source that needs its own must assign them.
            source->OnDrawGizmos(gizmos);
            if (&root == selected) source->OnDrawGizmosSelected(gizmos);
        }
    const Engine::Transform& transform = root.transform();
    for (int i = 0; i < transform.ChildCount(); ++i)
        CollectGizmos(transform.GetChild(i).gameObject(), selected, gizmos);
}

}  // namespace Tarvex::Utility
