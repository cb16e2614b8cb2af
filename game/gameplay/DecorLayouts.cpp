/*
 * Finds a layout by its exact settings and computes it on a miss. Of gives the world's one
 * instance, For looks up the key and stores what LayOut returns, and LayOut takes its random draws
 * from one source seeded by the settings.
 */
#include "game/gameplay/DecorLayouts.h"

#include <bit>
#include <numeric>

#include "engine/core/World.h"
#include "game/utility/PoissonDiscSampling.h"
#include "game/utility/SceneUtilities.h"

using namespace Engine;
using Tarvex::Utility::PoissonDiscSampling;
using Tarvex::Utility::SceneUtilities;

namespace {
constexpr const char* kId = "(decor layouts)";
}

DecorLayouts& DecorLayouts::Of(World& world) {
    if (auto* layouts = world.FindAsset<DecorLayouts>(kId)) return *layouts;
    return world.CreateAsset<DecorLayouts>(kId);
}

// The returned reference stays good while later layouts are added: map entries do not move, and
// none is erased here.
const std::vector<DecorLayouts::Spot>& DecorLayouts::For(const Settings& settings) {
    Key key = KeyOf(settings);
    auto found = _layouts.find(key);
    if (found == _layouts.end()) found = _layouts.emplace(key, LayOut(settings)).first;
    return found->second;
}

DecorLayouts::Key DecorLayouts::KeyOf(const Settings& s) {
    return {s.seed,
            std::bit_cast<uint32_t>(s.radius),
            std::bit_cast<uint32_t>(s.regionSize.x),
            std::bit_cast<uint32_t>(s.regionSize.y),
            s.numSamplesBeforeRejection,
            s.pieces};
}

// The order of draws is part of the result: adding, dropping or swapping one changes the later
// spots of every seed.
std::vector<DecorLayouts::Spot> DecorLayouts::LayOut(const Settings& settings) {
    Random random(static_cast<uint32_t>(settings.seed));
    // A negative count is held at 0, as the cast would turn it into a huge size.
    std::vector<int> indices(static_cast<size_t>(std::max(0, settings.pieces)));
    std::iota(indices.begin(), indices.end(), 0);
    std::vector<Spot> spots;
    for (Vector2 p : PoissonDiscSampling::GeneratePoints(settings.radius, settings.regionSize, random,
                                                         settings.numSamplesBeforeRejection)) {
        Spot spot{p};
        // The draw of a piece from the set itself: none for one piece or none.
        spot.piece = indices.empty() ? -1 : SceneUtilities::RandomElement(indices, random);
        spot.heading = random.Range(0.0f, 360.0f);
        spots.push_back(spot);
    }
    return spots;
}
