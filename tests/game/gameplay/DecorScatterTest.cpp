// Side decor: pieces at Poisson disc points inside the strip and at least the radius apart, the
// same for the same seed, from the strip's own decor set before the world's one.
#include "game/gameplay/DecorScatter.h"
#include "game/gameplay/DecorSet.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace GameplayTest;

namespace {

class DecorScatterTest : public GameplayWorld {
protected:
    DecorSet& Set(const char* id, const char* pieceName) {
        DecorSet& set = world.CreateAsset<DecorSet>(id);
        set.decor.push_back(Handle<GameObject>(world.CreateTemplate(pieceName)));
        return set;
    }
    // The local ground positions of a strip's pieces, and their names.
    std::vector<std::pair<Vector2, std::string>> Scatter(int seed, DecorSet* own = nullptr) {
        GameObject& strip = world.CreateObject("Strip");
        strip.SetActive(false);  // configured before it wakes, as a level file is
        auto& scatter = strip.AddComponent<DecorScatter>();
        scatter.regionSize = {6, 20};
        scatter.radius = 2;
        scatter.seed = seed;
        scatter.decorSet = own;
        strip.SetActive(true);
        std::vector<std::pair<Vector2, std::string>> out;
        for (Transform* piece : strip.transform().Find("Decor")->Children())
            out.push_back({{piece->LocalPosition().x, piece->LocalPosition().z}, piece->gameObject().Name()});
        return out;
    }
};

TEST_F(DecorScatterTest, PiecesStandInsideTheStripAtLeastTheRadiusApartAndRepeatWithTheirSeed) {
    Set("decorSet", "Balloon");
    auto pieces = Scatter(5);
    ASSERT_GT(pieces.size(), 8u);
    for (size_t a = 0; a < pieces.size(); ++a) {
        Vector2 p = pieces[a].first;
        EXPECT_TRUE(p.x >= 0 && p.x < 6 && p.y >= 0 && p.y < 20) << p.x << ", " << p.y;
        EXPECT_EQ(pieces[a].second, "Balloon");  // the world's one decor set
        for (size_t b = a + 1; b < pieces.size(); ++b) EXPECT_GE(glm::distance(p, pieces[b].first), 2 * (1 - 1e-6f));
    }
    EXPECT_EQ(Scatter(5), pieces);
    EXPECT_NE(Scatter(6), pieces);
}

TEST_F(DecorScatterTest, AStripsOwnDecorSetComesBeforeTheWorldsOne) {
    Set("decorSet", "Balloon");
    DecorSet& clouds = Set("clouds", "Cloud");
    for (auto& [position, name] : Scatter(1, &clouds)) EXPECT_EQ(name, "Cloud");
}

}  // namespace
