#pragma once
// The scene's directional light: it shines along its object's +z. The first enabled light on an
// active object lights the scene; it also carries the scene's ambient light, which fades from
// `ambientGround` on surfaces facing down to `ambientSky` on surfaces facing up. Without a light
// the scene gets the default ambient only.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

class Light : public Script<Light> {
public:
    static constexpr Color kDefaultSky{0.5f, 0.54f, 0.62f, 1};
    static constexpr Color kDefaultGround{0.32f, 0.3f, 0.3f, 1};

    Color color{1, 0.97f, 0.92f, 1};
    float intensity = 0.75f;
    Color ambientSky = kDefaultSky;
    Color ambientGround = kDefaultGround;

    // Unit vector from a lit surface towards the light.
    Vector3 DirectionTowardsLight() const;

    static Light* Main(const World& world);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("color", color);
        v.Field("intensity", intensity);
        v.Field("ambientSky", ambientSky);
        v.Field("ambientGround", ambientGround);
    }
};

}  // namespace Engine
