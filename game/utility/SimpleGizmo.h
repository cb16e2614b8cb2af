#pragma once
// SimpleGizmo: a solid box of `size` (local units) in `color` at its object's origin, drawn in
// every gizmo pass of the editor. The box carries the object's scale and rotation.
#include "engine/core/Behaviour.h"
#include "game/utility/Gizmos.h"

namespace Tarvex::Utility {

class SimpleGizmo : public Engine::Script<SimpleGizmo>, public GizmoSource {
public:
    Engine::Color color{0, 0, 0, 0};
    Engine::Vector3 size{1, 1, 1};

    void OnDrawGizmos(Gizmos& gizmos) override;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("color", color);
        v.Field("size", size);
    }
};

}  // namespace Tarvex::Utility
