// Tracks and followers as scene data: a scene file and a level template loaded into a test world
// and run frame by frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "TrackFixtures.h"
#include "engine/core/World.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "game/track/PlayerController.h"
#include "game/track/ProfileShape.h"
#include "game/track/RegisterTrackTypes.h"
#include "game/track/TrackFollow.h"
#include "game/track/TrackInfo.h"
#include "tests/support/TestWorld.h"

using namespace TrackTest;
using Engine::GameObject;
using Tarvex::TrackBuilder::FollowBehaviour;
using Tarvex::TrackBuilder::TrackFollow;
using Tarvex::TrackBuilder::TrackInfo;

namespace {

std::filesystem::path Content(const char* file) {
    return std::filesystem::path(DD_SOURCE_DIR) / "tests/game/track/content" / file;
}

// Members are built in the order written, and the loader takes the world and the registry, so it
// has to stay last. The registry is still empty at that point; the constructor body fills it
// before a test loads anything.
struct TrackScene : ::testing::Test {
    TrackScene() {
        Engine::RegisterSceneTypes(registry);
        Tarvex::TrackBuilder::RegisterTrackTypes(registry);
    }
    Engine::TypeRegistry registry;
    Engine::World world{TestSupport::QuietWorld()};
    Engine::SceneLoader loader{world, registry};
};

}  // namespace

TEST_F(TrackScene, TheFollowerRunsTheSceneObjectAlongTheTrackFromTheSceneFile) {
    loader.LoadScene(Content("follow_track.json"));
    GameObject* owner = world.Find("Track");
    GameObject* player = world.Find("Player");
    ASSERT_TRUE(owner && player);
    TrackInfo& info = *owner->GetComponent<TrackInfo>();
    TrackFollow& follow = *player->GetComponent<TrackFollow>();
    EXPECT_EQ(info.Track.PointCount(), 7);
    EXPECT_EQ(info.Track[5], Vector3(1, 0, 4));
    // The second segment is stored as disabled, yet the follower below runs through it to the end:
    // the flag does not stop following.
    EXPECT_EQ(Flags(info.Track), (std::vector<bool>{true, false}));
    EXPECT_EQ(follow.TrackInfo.Get(), &info);
    EXPECT_TRUE(follow.LookForward);
    EXPECT_EQ(follow.EvaluationResolution, 256);
    EXPECT_EQ(player->GetComponent<PlayerController>()->Speed, 2);

    world.Tick(30);  // half a second at 2 units a second, on the straight first segment
    // Two segments at 256 samples each: the table was built at the follower's own
    // EvaluationResolution.
    EXPECT_EQ(info.Track.LUT.size(), 512u);
    EXPECT_NEAR(follow.Distance(), 1, 1e-5f);
    Vector3 p = player->transform().Position();
    EXPECT_NEAR(p.x, 0, 1e-6f);
    EXPECT_NEAR(p.y, 1, 1e-6f);  // the track's owner stands 1 up
    EXPECT_NEAR(p.z, 1, 1e-3f);
    EXPECT_NEAR(player->transform().Forward().z, 1, 1e-5f);

    // At 60 frames a second, 150 frames would add 2.5 × 2 = 5 units to the 1 already covered, and
    // 6 is more than the track's length.
    world.Tick(150);  // well past the end (about 5.1 long): clamped at the last sample, short of (2, 1, 4)
    EXPECT_EQ(follow.Distance(), follow.MaxDistance());
    Vector3 end = player->transform().Position();
    EXPECT_NEAR(end.x, 2, 0.02f);
    EXPECT_NEAR(end.z, 4, 0.02f);
    // Standing still at the end, it keeps facing the way it came in: along +x, from (1, 0, 4) to (2, 0, 4).
    EXPECT_GT(player->transform().Forward().x, 0.999f);
    // More frames at the end must not move the player at all, hence the exact comparison.
    world.Tick(5);
    EXPECT_EQ(player->transform().Position(), end);
    EXPECT_EQ(world.log().Count(Engine::LogLevel::Error), 0u);
}

TEST_F(TrackScene, EachInstanceOfALevelFollowsItsOwnTrack) {
    // The level holds both the follower and its track. In each instance the follower's reference
    // has to point to the track of that same instance; otherwise both players could run along one
    // track and the checks on the pointers below would fail.
    GameObject& level = loader.LoadTemplate(Content("track_level.json"));
    GameObject& first = world.Instantiate(level, Vector3(0), Engine::Math::Identity());
    GameObject& second = world.Instantiate(level, Vector3(10, 0, 0), Engine::Math::Identity());
    world.Tick(20);
    auto* firstFollow = first.transform().Find("Player")->gameObject().GetComponent<TrackFollow>();
    auto* secondFollow = second.transform().Find("Player")->gameObject().GetComponent<TrackFollow>();
    EXPECT_EQ(firstFollow->TrackInfo.Get(), first.transform().Find("Track")->gameObject().GetComponent<TrackInfo>());
    EXPECT_EQ(secondFollow->TrackInfo.Get(), second.transform().Find("Track")->gameObject().GetComponent<TrackInfo>());
    EXPECT_EQ(secondFollow->Behaviour, FollowBehaviour::Warp);
    EXPECT_NEAR(firstFollow->Distance(), 1, 1e-5f);  // default Speed 3 for a third of a second
    Vector3 a = firstFollow->transform().Position();
    Vector3 b = secondFollow->transform().Position();
    EXPECT_GT(a.z, 0.5f);
    // Both players have covered the same distance, so their positions differ just by the 10 units
    // between the instances.
    EXPECT_NEAR(b.x - a.x, 10, 1e-5f);
    EXPECT_NEAR(b.y - a.y, 0, 1e-5f);
    EXPECT_NEAR(b.z - a.z, 0, 1e-5f);
}

TEST_F(TrackScene, AProfileShapeLoadsAsADataAsset) {
    loader.LoadAssets(Content("track_assets.json"));
    auto* shape = world.FindAsset<Tarvex::TrackBuilder::ProfileShape>("track.profile");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Count(), 2);
    // Indexing lifts a stored point into three dimensions: (3, 4) comes back with z = 0.
    EXPECT_EQ((*shape)[1], Vector3(3, 4, 0));
    EXPECT_EQ(shape->UV, (std::vector<float>{0, 1}));
    EXPECT_FALSE(shape->Material);
}

TEST_F(TrackScene, TrackFieldsAreCheckedByTheLoader) {
    EXPECT_EQ(registry.NameOf(typeid(TrackFollow)), "TrackFollow");
    const Engine::ComponentType* follow = registry.FindComponent("TrackFollow");
    ASSERT_NE(follow, nullptr);
    // Handlers are looked up by name at run time, so a changed name in the registration shows up
    // here and not when compiling.
    EXPECT_NE(follow->FindHandler("Move"), nullptr);
    EXPECT_NE(registry.FindComponent("TrackInfo")->FindHandler("Initialize"), nullptr);
    // Stays false when no field has the name, so the test fails for a missing field as well as for
    // one whose flags are not exactly Required.
    bool required = false;
    for (const Engine::FieldInfo& field : follow->fields)
        if (field.name == "TrackInfo") required = field.flags == Engine::FieldFlag::Required;
    EXPECT_TRUE(required);
}

TEST_F(TrackScene, AStoredTableIsLookedUpAsStoredEvenWhenItsDistancesFall) {
    GameObject& level = loader.LoadTemplate(Content("stored_table.json"));
    TrackInfo& info = *level.transform().Find("Track")->gameObject().GetComponent<TrackInfo>();
    // Guards the test data: with sorted distances, a scan and a binary search could agree and the
    // next check would prove little. It also shows that loading kept the stored table, since a
    // rebuilt one is a running sum of distances and cannot fall.
    EXPECT_FALSE(info.Track.LUT.SortedBy(&Tarvex::TrackBuilder::LUTElement::Distance));
    EXPECT_FLOAT_EQ(info.Track.GetTimeFromDistance(4), 0.8f);  // what a scan from the first entry gives
}
