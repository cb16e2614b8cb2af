#pragma once
// Soft contact shadows for the camera on the same object: a dark, soft-edged spot on the first
// solid surface straight below each caster (a ray cast down through the world's physics), laid in
// that surface's plane, so it follows the road's height and slope. A caster is an active object
// whose tag one of `casters` names; `height` is how far above its feet (its lowest point) the
// object's position sits. The spot is `radius` wide while the caster touches the surface and grows
// wider and fainter as it rises, gone `fadeHeight` above. At most kMaxCasters of them, the nearest
// to the camera in view, cast in a frame; without physics (a world with no colliders) none.
// Plain data: the draw list reads it each frame.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

class Camera;

struct ShadowCaster {
    std::string tag;
    float radius = 0.4f;
    float height = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("tag", tag);
        v.Field("radius", radius);
        v.Field("height", height);
    }
};

class ContactShadows : public Script<ContactShadows> {
public:
    static constexpr int kMaxCasters = 16;

    std::vector<ShadowCaster> casters;
    float strength = 0.45f;  // how much of the light the spot takes at its centre, 0 to 1
    Color color{0.06f, 0.08f, 0.16f, 1};
    float fadeHeight = 3;

    // The enabled component on the camera's object, else nullptr.
    static const ContactShadows* Of(const Camera& camera);
    // The entry for this tag, else nullptr.
    const ShadowCaster* Find(const std::string& tag) const;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("casters", casters);
        v.Field("strength", strength);
        v.Field("color", color);
        v.Field("fadeHeight", fadeHeight);
    }
};

}  // namespace Engine
