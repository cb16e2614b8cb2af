/*
 * Searches a moved subtree depth-first, stopping at the first collider, and stores the answer that
 * keeps its gate open.
 */
#include "game/utility/VisualGate.h"

#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Tarvex::Utility {

namespace {

bool CarriesCollider(const Engine::Transform& node) {
    for (const auto& component : node.gameObject().Components())
        if (Engine::FastCast<Engine::Collider>(component.get())) return true;
    for (const Engine::Transform* child : node.Children())
        if (CarriesCollider(*child)) return true;
    return false;
}

}  // namespace

// The answer is a snapshot: a collider added below `moved` later goes unnoticed until Arm runs
// again.
void VisualGate::Arm(const Engine::Transform& moved) { _simulated = CarriesCollider(moved); }

}  // namespace Tarvex::Utility
