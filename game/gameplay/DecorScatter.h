#pragma once
// Scatters side decor over a rectangle of this object's local x-z plane, from its origin to
// (regionSize.x, 0, regionSize.y): Poisson disc points at least `radius` apart, each a copy of a
// random piece of the decor set turned to a random heading. Drawn from a random source seeded
// with `seed`, so a level looks the same on every run. Placed once, at creation; the copies are
// children of a "Decor" child and go with this object.
//
// Pieces that fit in a circle of radius / 2 never overlap one another. Keeping the rectangle off
// the road is the level's business (tools/make_levels.py checks it).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/gameplay/DecorSet.h"

class DecorScatter : public Engine::Script<DecorScatter> {
public:
    // Across (x) and along (z), metres.
    Engine::Vector2 regionSize{10, 10};
    // Least distance between two pieces' origins.
    float radius = 3;
    int seed = 1;
    int numSamplesBeforeRejection = 30;
    // Empty: the game's one decor set.
    Engine::AssetRef<DecorSet> decorSet;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("regionSize", regionSize);
        v.Field("radius", radius);
        v.Field("seed", seed);
        v.Field("numSamplesBeforeRejection", numSamplesBeforeRejection);
        v.Field("decorSet", decorSet);
    }

protected:
    void Awake() override;
};
