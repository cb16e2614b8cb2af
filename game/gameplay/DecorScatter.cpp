/*
 * Builds the decor once, on waking: it picks the set, gets the shared layout for its settings, and
 * places one copy per spot under a holder that is switched on last.
 */
#include "game/gameplay/DecorScatter.h"

#include "engine/core/World.h"
#include "game/gameplay/DecorLayouts.h"
#include "game/utility/PoissonDiscSampling.h"

using namespace Engine;

void DecorScatter::Awake() {
    DecorSet& set = decorSet ? *decorSet : *AssetRef<DecorSet>(DecorSet::Instance(world()));
    // Copies wake (and movers take their rest positions) only once they stand where they belong.
    GameObject& holder = world().CreateObject("Decor", &transform());
    holder.SetActive(false);
    const int pieces = static_cast<int>(set.decor.size());
    if (!Tarvex::Utility::PoissonDiscSampling::Fits(radius, regionSize))
        world().log().Warning(
            "DecorScatter on '{}': a region of {} x {} with pieces {} apart is more than {} cells; it "
            "stays empty",
            gameObject().Name(), regionSize.x, regionSize.y, radius, Tarvex::Utility::PoissonDiscSampling::kMaxCells);
    // The key holds how many pieces the set has, not which ones, so sets of equal size share a
    // layout and each index is resolved in this scatter's own set.
    const auto& spots = DecorLayouts::Of(world()).For({seed, radius, regionSize, numSamplesBeforeRejection, pieces});
    for (const DecorLayouts::Spot& spot : spots) {
        Handle<GameObject> piece = spot.piece < 0 ? Handle<GameObject>() : set.decor[static_cast<size_t>(spot.piece)];
        GameObject& copy = world().Instantiate(*piece, &holder.transform());
        // The layout's y becomes local z: the point (4, 7) stands at (4, 0, 7).
        copy.transform().SetLocalPosition(Vector3(spot.point.x, 0, spot.point.y));
        copy.transform().SetLocalRotation(Math::Euler(0, spot.heading, 0));
    }
    holder.SetActive(true);
}
