#pragma once
// Where a DecorScatter puts its pieces depends only on its settings and on how many pieces its
// set has, so each distinct setting is laid out once per world and every later copy of the level
// (the next swap to it, a retry) reuses the layout: the Poisson sampling was most of a level's
// creation. A data asset of its world (id "(decor layouts)"), made on first use; it holds a few
// numbers per spot and lives as long as the world.
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace Engine {
class World;
}

class DecorLayouts final : public Engine::Asset {
public:
    struct Settings {
        int seed = 1;
        float radius = 3;
        Engine::Vector2 regionSize{10, 10};
        int numSamplesBeforeRejection = 30;
        int pieces = 0;  // in the decor set
    };
    struct Spot {
        Engine::Vector2 point;  // on the local ground plane
        int piece = -1;         // index in the decor set; -1 when the set is empty
        float heading = 0;      // degrees about the vertical
    };

    static DecorLayouts& Of(Engine::World& world);
    // The spots the settings give: the same draws, in the same order, as a scatter of its own.
    const std::vector<Spot>& For(const Settings& settings);

private:
    // Floats by their bits: a layout is reused only for exactly the same settings.
    using Key = std::tuple<int, uint32_t, uint32_t, uint32_t, int, int>;
    static Key KeyOf(const Settings& settings);
    static std::vector<Spot> LayOut(const Settings& settings);

    std::map<Key, std::vector<Spot>> _layouts;
};
