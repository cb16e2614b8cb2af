#pragma once
// Gizmos: what editor gizmos draw in one pass, as a list of solid boxes for the editor to show.
// A gizmo sets `matrix` (its drawing space, usually its object's local-to-world matrix) and
// `color`, then draws boxes in that space. The running game never draws gizmos: only the level
// editor asks components for them (GizmoSource), twice a frame: every gizmo, then the selected
// object's. Costs: one vector of boxes, cleared by the caller between passes.
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
}

namespace Tarvex::Utility {

class Gizmos {
public:
    struct Box {
        Engine::Matrix4 matrix;
        Engine::Color color;
        Engine::Vector3 center;  // in the space of `matrix`
        Engine::Vector3 size;
    };

    Engine::Matrix4 matrix{1};
    Engine::Color color{1, 1, 1, 1};

    // A solid box centred at `center` with edges `size`, in the space of `matrix`, in `color`.
    void DrawCube(const Engine::Vector3& center, const Engine::Vector3& size) {
        _boxes.push_back({matrix, color, center, size});
    }

    const std::vector<Box>& Boxes() const { return _boxes; }
    void Clear() { _boxes.clear(); }

private:
    std::vector<Box> _boxes;
};

// A component that draws editor gizmos or answers the editor's edits of its settings. The editor
// finds these among an object's components; the game never calls them.
class GizmoSource {
public:
    virtual ~GizmoSource() = default;
    // Every object's gizmos.
    virtual void OnDrawGizmos(Gizmos&) {}
    // Only the selected object's.
    virtual void OnDrawGizmosSelected(Gizmos&) {}
    // After the editor changed the component's settings.
    virtual void OnValidate() {}
};

// The editor's two gizmo passes over `root` and everything under it that is active: every
// GizmoSource's OnDrawGizmos, and for the components of `selected` also OnDrawGizmosSelected.
void CollectGizmos(const Engine::GameObject& root, const Engine::GameObject* selected, Gizmos& gizmos);

}  // namespace Tarvex::Utility
