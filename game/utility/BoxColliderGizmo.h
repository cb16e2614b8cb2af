#pragma once
// BoxColliderGizmo: draws its object's box collider as a solid box in `color`, in the editor only:
// in every gizmo pass, or only while the object is selected (`OnSelectedOnly`). Without a box
// collider it draws nothing; an edit of its settings picks up the object's box collider when none
// is set.
#include "engine/core/Behaviour.h"
#include "engine/physics/BoxCollider.h"
#include "game/utility/Gizmos.h"

namespace Tarvex::Utility {

class BoxColliderGizmo : public Engine::Script<BoxColliderGizmo>, public GizmoSource {
public:
    Engine::Color color{0, 0, 0, 0};
    bool OnSelectedOnly = false;

    void OnValidate() override;
    void OnDrawGizmos(Gizmos& gizmos) override;
    void OnDrawGizmosSelected(Gizmos& gizmos) override;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("boxCollider", boxCollider);
        v.Field("color", color);
        v.Field("OnSelectedOnly", OnSelectedOnly);
    }

private:
    void DrawGizmo(Gizmos& gizmos);

    Engine::Handle<Engine::BoxCollider> boxCollider;
};

}  // namespace Tarvex::Utility
