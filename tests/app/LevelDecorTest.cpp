// Every shipped level's side decor as the game places it: pieces never closer than the scatter
// radius (so their 1.5 m footprints cannot overlap), never on or over the road, and the same on
// every load.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/GameSetup.h"
#include "app/RunOptions.h"
#include "engine/core/World.h"
#include "engine/data/List.h"
#include "engine/scene/TypeRegistry.h"
#include "game/track/TrackInfo.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace Engine;

constexpr float kDecorRadius = 3.2f;    // tools/make_levels.py DECOR_RADIUS
constexpr float kRoadClearance = 3.3f;  // half the road (1.5) + a piece's footprint (1.5) + 0.3

struct LevelDecor : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dunkdash-decor-" + std::to_string(::getpid()));
    World world{TestSupport::QuietWorld()};

    void SetUp() override {
        RunOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        AddGameServices(world, options);
        std::filesystem::path content = std::filesystem::path(DD_SOURCE_DIR) / "content";
        TypeRegistry registry;
        RegisterGameTypes(registry, content);
        LoadGame(world, registry, content);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Ground-plane positions of the decor pieces of one copy of level `index`.
    std::vector<Vector2> Pieces(GameObject& level) {
        std::vector<Vector2> out;
        Transform* decor = level.transform().Find("SideDecor");
        EXPECT_NE(decor, nullptr);
        for (Transform* strip : decor->Children())
            for (Transform* piece : strip->Find("Decor")->Children())
                out.emplace_back(piece->Position().x, piece->Position().z);
        return out;
    }
    static std::vector<Vector2> Road(GameObject& level) {
        auto& track =
            level.transform().Find("Track")->gameObject().GetComponent<Tarvex::TrackBuilder::TrackInfo>()->Track;
        std::vector<Vector2> out;
        for (float t = 0; t <= static_cast<float>(track.SegmentCount()); t += 0.005f) {
            Vector3 p = track.EvaluateTime(t);
            out.emplace_back(p.x, p.z);
        }
        return out;
    }
};

TEST_F(LevelDecor, PiecesKeepTheirDistanceFromEachOtherAndFromTheRoadAndRepeat) {
    auto* levels = world.FindAsset<ObjectList>("levelSet");
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->Count(), 10);
    for (int i = 0; i < levels->Count(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        GameObject& level = world.Instantiate(*levels->Get(i));
        std::vector<Vector2> pieces = Pieces(level);
        EXPECT_GE(pieces.size(), 10u);  // every level has some decor
        for (size_t a = 0; a < pieces.size(); ++a)
            for (size_t b = a + 1; b < pieces.size(); ++b)
                ASSERT_GE(glm::distance(pieces[a], pieces[b]), kDecorRadius * (1 - 1e-5f)) << a << " and " << b;
        for (Vector2 road : Road(level))
            for (size_t a = 0; a < pieces.size(); ++a)
                ASSERT_GE(glm::distance(pieces[a], road), kRoadClearance) << "piece " << a;
        GameObject& again = world.Instantiate(*levels->Get(i));
        EXPECT_EQ(Pieces(again), pieces);  // seeded: the same scatter on every load
        world.Tick(30);
        // Bobbing balloons move up and down only: they took their rest positions where they stand
        // (to within the rounding of writing a world position through the parents).
        std::vector<Vector2> later = Pieces(level);
        ASSERT_EQ(later.size(), pieces.size());
        for (size_t a = 0; a < pieces.size(); ++a) EXPECT_LT(glm::distance(later[a], pieces[a]), 1e-4f) << a;
        world.Destroy(level);
        world.Destroy(again);
    }
}

}  // namespace
