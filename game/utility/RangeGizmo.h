#pragma once
// RangeGizmo: a range (`range`, in `gizmoColor`) for level authors to see around an object. Only
// the editor knows it: everywhere else the component destroys itself at creation (its object
// stays), so the game never carries it. The editor draws it as a flat square of half-width
// `range` around the object.
#include "engine/core/Behaviour.h"
#include "engine/data/Reference.h"
#include "game/utility/Gizmos.h"

namespace Tarvex::Utility {

class RangeGizmo : public Engine::Script<RangeGizmo>, public GizmoSource {
public:
    Engine::FloatRef range;
    Engine::Color gizmoColor{0, 0, 0, 0};

    void OnDrawGizmos(Gizmos& gizmos) override;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("range", range);
        v.Field("gizmoColor", gizmoColor);
    }

protected:
    void Awake() override;
};

}  // namespace Tarvex::Utility
