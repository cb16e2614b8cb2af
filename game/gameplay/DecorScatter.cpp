/*
 * Fills a rectangle with randomly chosen, randomly turned copies at creation. One seeded Random
 * serves the points, the pieces and the headings, so adding or reordering a draw changes the
 * layout that a seed gives.
 */
#include "game/gameplay/DecorScatter.h"

#include "engine/core/World.h"
#include "game/utility/PoissonDiscSampling.h"
#include "game/utility/SceneUtilities.h"

using namespace Engine;
using Tarvex::Utility::PoissonDiscSampling;
using Tarvex::Utility::SceneUtilities;

void DecorScatter::Awake() {
    // A set assigned in the scene wins over the shared instance.
    DecorSet& set = decorSet ? *decorSet : *AssetRef<DecorSet>(DecorSet::Instance(world()));
    Random random(static_cast<uint32_t>(seed));
    // Copies wake (and movers take their rest positions) only once they stand where they belong.
    GameObject& holder = world().CreateObject("Decor", &transform());
    holder.SetActive(false);
    for (Vector2 p : PoissonDiscSampling::GeneratePoints(radius, regionSize, random, numSamplesBeforeRejection)) {
        Handle<GameObject> piece = SceneUtilities::RandomElement(set.decor, random);
        GameObject& copy = world().Instantiate(*piece, &holder.transform());
        // The sample's second coordinate is depth: (2, 5) lands at local (2, 0, 5).
        copy.transform().SetLocalPosition(Vector3(p.x, 0, p.y));
        copy.transform().SetLocalRotation(Math::Euler(0, random.Range(0.0f, 360.0f), 0));
    }
    holder.SetActive(true);
}
