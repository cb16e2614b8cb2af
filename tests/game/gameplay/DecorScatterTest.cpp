// Side decor: pieces at Poisson disc points inside the strip and at least the radius apart, the
// same for the same seed, from the strip's own decor set before the world's one; a layout the
// world remembers is the one a fresh world would lay out, whichever setting changed.
#include "game/gameplay/DecorLayouts.h"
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
        return Pieces(ScatterIn(world, {.seed = seed, .radius = 2, .regionSize = {6, 20}}, own));
    }
    // A strip of `settings` (its piece count aside) in `in`, from `own` or the world's decor set.
    static GameObject& ScatterIn(World& in, const DecorLayouts::Settings& settings, DecorSet* own = nullptr) {
        GameObject& strip = in.CreateObject("Strip");
        strip.SetActive(false);  // configured before it wakes, as a level file is
        auto& scatter = strip.AddComponent<DecorScatter>();
        scatter.regionSize = settings.regionSize;
        scatter.radius = settings.radius;
        scatter.seed = settings.seed;
        scatter.numSamplesBeforeRejection = settings.numSamplesBeforeRejection;
        scatter.decorSet = own;
        strip.SetActive(true);
        return strip;
    }
    static std::vector<std::pair<Vector2, std::string>> Pieces(GameObject& strip) {
        std::vector<std::pair<Vector2, std::string>> out;
        for (Transform* piece : strip.transform().Find("Decor")->Children())
            out.push_back({{piece->LocalPosition().x, piece->LocalPosition().z}, piece->gameObject().Name()});
        return out;
    }
    // Pieces and their headings (degrees about the vertical).
    static std::vector<std::tuple<Vector2, std::string, float>> Placed(GameObject& strip) {
        std::vector<std::tuple<Vector2, std::string, float>> out;
        for (Transform* piece : strip.transform().Find("Decor")->Children())
            out.push_back({{piece->LocalPosition().x, piece->LocalPosition().z},
                           piece->gameObject().Name(),
                           piece->LocalEulerAngles().y});
        return out;
    }
    static DecorSet& SetOf(World& in, int pieces) {
        DecorSet& set = in.CreateAsset<DecorSet>("set" + std::to_string(pieces));
        for (int i = 0; i < pieces; ++i)
            set.decor.push_back(Handle<GameObject>(in.CreateTemplate("Piece" + std::to_string(i))));
        return set;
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

TEST_F(DecorScatterTest, ARememberedLayoutIsTheOneAFreshWorldLaysOutWhicheverSettingChanged) {
    const DecorLayouts::Settings base{.seed = 3, .radius = 2, .regionSize = {6, 20}, .numSamplesBeforeRejection = 30};
    const int basePieces = 3;
    ScatterIn(world, base, &SetOf(world, basePieces));  // the world now remembers this one
    struct Case {
        const char* changed;
        DecorLayouts::Settings settings;
        int pieces;
    } cases[] = {
        {"nothing", base, basePieces},
        {"seed", {.seed = 4, .radius = 2, .regionSize = {6, 20}, .numSamplesBeforeRejection = 30}, basePieces},
        {"radius", {.seed = 3, .radius = 2.5f, .regionSize = {6, 20}, .numSamplesBeforeRejection = 30}, basePieces},
        {"width", {.seed = 3, .radius = 2, .regionSize = {7, 20}, .numSamplesBeforeRejection = 30}, basePieces},
        {"length", {.seed = 3, .radius = 2, .regionSize = {6, 24}, .numSamplesBeforeRejection = 30}, basePieces},
        {"samples", {.seed = 3, .radius = 2, .regionSize = {6, 20}, .numSamplesBeforeRejection = 4}, basePieces},
        {"pieces", base, 5},
        {"one piece", base, 1},
    };
    for (const Case& c : cases) {
        World fresh{TestSupport::QuietWorld()};
        GameObject& expected = ScatterIn(fresh, c.settings, &SetOf(fresh, c.pieces));
        DecorSet* set = world.FindAsset<DecorSet>("set" + std::to_string(c.pieces));
        GameObject& remembered = ScatterIn(world, c.settings, set ? set : &SetOf(world, c.pieces));
        ASSERT_FALSE(Placed(expected).empty()) << c.changed;
        EXPECT_EQ(Placed(remembered), Placed(expected)) << c.changed;
    }
}

TEST_F(DecorScatterTest, AStripsOwnDecorSetComesBeforeTheWorldsOne) {
    Set("decorSet", "Balloon");
    DecorSet& clouds = Set("clouds", "Cloud");
    for (auto& [position, name] : Scatter(1, &clouds)) EXPECT_EQ(name, "Cloud");
}

}  // namespace
