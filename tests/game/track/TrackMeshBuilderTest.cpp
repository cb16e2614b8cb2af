// The track mesh builder in a world with physics: what it makes and where, ray casts and bodies
// on its collider, gap volumes, rebuilding, copies of a built level and scene data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TrackFixtures.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "game/track/ProfileShape.h"
#include "game/track/RegisterTrackTypes.h"
#include "game/track/TrackFollow.h"
#include "game/track/TrackInfo.h"
#include "game/track/TrackMeshBuilder.h"
#include "tests/support/TestWorld.h"

using namespace TrackTest;
using Engine::GameObject;
using Engine::Physics;
using Engine::Quaternion;
using Tarvex::TrackBuilder::TrackFollow;
using Tarvex::TrackBuilder::TrackInfo;
using Tarvex::TrackBuilder::TrackMeshBuilder;

namespace {

// Stands in for the gameplay's gap component: counts what enters its volume.
class GapProbe : public Engine::Script<GapProbe> {
public:
    // Each enter event adds one, so a body with a single collider that falls into the volume once
    // leaves the count at 1.
    void OnTriggerEnter(Engine::Collider&) override { ++entered; }
    int entered = 0;
};

// Gives 3 * segments + 1 points, 4/3 apart, so the anchors lie at z 0, 4, 8 and so on. Even
// spacing makes time run evenly along z: time 1.5 is at z 6, the middle of segment 1.
std::vector<Vector3> Straight(int segments) {
    std::vector<Vector3> points;
    for (int i = 0; i <= 3 * segments; ++i) points.emplace_back(0, 0, 4.0f * static_cast<float>(i) / 3);
    return points;
}

// Children whose destruction has been requested are skipped. That lets a test count what a rebuild
// left behind straight away, before a tick has removed the old objects.
std::vector<GameObject*> ChildrenNamed(const GameObject& parent, const std::string& name) {
    std::vector<GameObject*> found;
    for (Engine::Transform* child : parent.transform().Children())
        if (child->gameObject().Name() == name && !child->gameObject().IsDestroyRequested())
            found.push_back(&child->gameObject());
    return found;
}

// The members after the world refer into it, so it must be declared first: it is then built before
// them and destroyed after them. A frame lasts exactly one fixed step, which ties the tick counts
// in the tests to physics steps.
struct TrackMeshWorld : ::testing::Test {
    Engine::World world{TestSupport::QuietWorld({.frameTime = Engine::Time::kFixedDeltaTime})};
    Physics& physics = world.AddSystem<Physics>();
    GameObject& owner = world.CreateObject("Track");
    TrackInfo& info = owner.AddComponent<TrackInfo>();

    // The builder, configured before it joins the object (and so builds for the first time).
    TrackMeshBuilder& Builder(const std::function<void(TrackMeshBuilder&)>& configure = {}) {
        auto builder = std::make_unique<TrackMeshBuilder>();
        // Set before configure runs, so a test can still override it. Several expectations rest on
        // the 8, such as the vertex counts of nine rows for one segment and the rays that fall on
        // or between samples.
        builder->resolution = 8;
        if (configure) configure(*builder);
        // Ownership passes to the object here, and joining it triggers the first build. Whatever a
        // test changes on the returned reference afterwards takes effect only with Rebuild.
        return static_cast<TrackMeshBuilder&>(owner.AddComponent(std::move(builder)));
    }
    // The box is a trigger, so a falling body passes through it and is merely reported to the
    // probe. It keeps its default size of 1, which a test compares later to see that the builder
    // sizes its copies and not the template.
    GameObject& GapTemplate() {
        GameObject& gap = world.CreateTemplate("Gap");
        gap.AddComponent<Engine::BoxCollider>().SetTrigger(true);
        gap.AddComponent<GapProbe>();
        return gap;
    }
    GameObject& Ball(const Vector3& position, float radius) {
        GameObject& ball = world.CreateObject("Ball");
        ball.SetTag("Player");
        ball.transform().SetPosition(position);
        ball.AddComponent<Engine::SphereCollider>().SetRadius(radius);
        ball.AddComponent<Engine::Rigidbody>();
        return ball;
    }
    // Where the track's curve is in the world: what a follower adds the owner's position to.
    Vector3 OnCurve(float time) const { return owner.transform().Position() + info.Track.EvaluateTime(time); }
    // The ray starts 5 above the point and is 20 long, so it reaches 15 below it. Tests that
    // expect no hit over an opening rely on the trigger volume beneath it not being reported.
    std::optional<Engine::RaycastHit> Down(const Vector3& over) const {
        return physics.Raycast(over + Vector3(0, 5, 0), {0, -1, 0}, 20, Physics::kAllLayers, false);
    }
    GameObject& Child(const char* name) const {
        Engine::Transform* child = owner.transform().Find(name);
        // Throwing ends the test with a message that names the child, where returning a reference
        // through a null pointer would be undefined behaviour.
        if (!child) throw std::logic_error(std::string("no child ") + name);
        return child->gameObject();
    }
};

}  // namespace

// There is no tick in this test: all it checks must already be there when AddComponent returns.
TEST_F(TrackMeshWorld, ItBuildsTheRoadAndItsColliderAsSoonAsItExists) {
    info.Track = StoredTrack(Straight(3), {true, true, true});
    Engine::Material& paint = world.CreateAsset<Engine::Material>("road");
    TrackMeshBuilder& builder = Builder([&](TrackMeshBuilder& b) { b.material = paint; });

    EXPECT_EQ(builder.BuildCount(), 1);
    GameObject& shown = Child("TrackMesh");
    auto* renderer = shown.GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(builder.RoadMesh(), nullptr);
    // The same pointer, not an equal mesh: the renderer shows the very mesh the builder owns, so a
    // rebuild in place reaches the screen without touching the renderer.
    EXPECT_EQ(renderer->mesh.Get(), builder.RoadMesh());
    EXPECT_EQ(renderer->GetSharedMaterial(), &paint);
    EXPECT_FALSE(builder.RoadMesh()->Triangles().empty());
    // Normals and texture coordinates are parallel to the vertices, one each, so the sizes must
    // agree.
    EXPECT_EQ(builder.RoadMesh()->Normals().size(), builder.RoadMesh()->Vertices().size());
    EXPECT_EQ(builder.RoadMesh()->UVs().size(), builder.RoadMesh()->Vertices().size());

    GameObject& solid = Child("TrackCollider");
    EXPECT_EQ(solid.Tag(), "Track");
    auto* collider = solid.GetComponent<Engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->Triangles().empty());
    EXPECT_LT(collider->Triangles().size(), builder.RoadMesh()->Triangles().size());  // the top only
    EXPECT_EQ(world.log().Count(Engine::LogLevel::Error), 0u);
}

TEST_F(TrackMeshWorld, RaysDownHitTheTrackColliderAtTheCurveAndPassThroughAGap) {
    // Rotated and scaled, the owner still only lends its position, as it does to a follower.
    owner.transform().SetPosition({3, 1, -2});
    owner.transform().SetRotation(Engine::Math::Euler(0, 30, 0));
    owner.transform().SetLocalScale(Vector3(2));
    info.Track = CurvedTrack(3, 11);  // winds, climbs and falls
    // Turns the middle segment off before the builder exists, so the first build already leaves
    // the opening.
    info.Track.ToggleSegmentStatus(1);
    Builder();
    // The rays are cast after a tick that follows the build. The other tests here keep the same
    // order.
    world.Tick();

    for (int segment : {0, 2})
        for (int j = 0; j < 16; ++j) {
            // Sixteen steps a segment against a resolution of 8 put even j on a sample and odd j
            // halfway between two. Segment 2 with j 5 gives time 2.3125, between the samples at
            // 2.25 and 2.375.
            float time = static_cast<float>(segment) + static_cast<float>(j) / 16;
            SCOPED_TRACE(testing::Message() << "time " << time);
            Vector3 curve = OnCurve(time);
            auto hit = Down(curve);
            // The hit is dereferenced below, so a miss has to stop the test here.
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->collider->gameObject().Tag(), "Track");
            // Between the samples (odd j) the road is a chord of the curve, a few centimetres off.
            EXPECT_NEAR(hit->point.y, curve.y, j % 2 == 0 ? 1e-3f : 0.05f);
        }
    // These times stay clear of 1 and 2, where the opening borders on the solid road of the
    // neighbouring segments.
    for (float time : {1.1f, 1.5f, 1.9f}) EXPECT_FALSE(Down(OnCurve(time))) << "time " << time;
}

TEST_F(TrackMeshWorld, ABallDroppedOnTheTrackRestsOnItAndStaysOnItWhenPushedAlongByHand) {
    // Level for the first segment, then a climb that bends right, and a fall that bends left.
    info.Track = StoredTrack({{0, 0, 0},
                              {0, 0, 2},
                              {0, 0, 4},
                              {0, 0, 6},
                              {0, 0, 8},
                              {2, 1, 10},
                              {3, 2, 13},
                              {4, 3, 16},
                              {3, 4, 19},
                              {0, 4, 22},
                              {-3, 4, 25},
                              {-3, 2.5f, 28},
                              {-2, 1, 31}},
                             {true, true, true, true});
    Builder();
    const float radius = 0.3f;
    // Time 0.5 is in the level first segment, at z 3, so the ball falls straight down and has no
    // slope to roll away on.
    GameObject& ball = Ball(OnCurve(0.5f) + Vector3(0, 2, 0), radius);
    world.Tick(100);
    // At rest the centre is one radius above the road: 0.3 over a curve at height 0 here. The
    // velocity check tells resting apart from passing through that height.
    EXPECT_NEAR(ball.transform().Position().y, OnCurve(0.5f).y + radius, 0.01f);
    EXPECT_NEAR(ball.GetComponent<Engine::Rigidbody>()->Velocity().y, 0, 0.01f);

    // Along the track by hand, up the climb and down again: only its height is left to physics.
    const int frames = 600;
    // Time runs from 0.5 to 3.95 and so ends short of the track's end at 4. Each frame advances it
    // by 3.45 / 600, or 0.00575, small enough that the contact can lift the ball as the road
    // climbs.
    for (int frame = 0; frame <= frames; ++frame) {
        float time = 0.5f + 3.45f * static_cast<float>(frame) / frames;
        Vector3 curve = OnCurve(time);
        Vector3 position = ball.transform().Position();
        // Only x and z are taken from the curve. Writing the curve's height as well would hide a
        // ball that falls through.
        ball.transform().SetPosition({curve.x, position.y, curve.z});
        world.Tick();
        // Measured from the road below it (a ray from inside the ball does not hit the ball).
        Vector3 centre = ball.transform().Position();
        auto road = physics.Raycast(centre, {0, -1, 0}, 20, Physics::kAllLayers, false);
        ASSERT_TRUE(road) << "fell through at time " << time;
        // The distance between the ball's lowest point and the road. With the centre at 1.3, a
        // radius of 0.3 and the road at 1 it is 0; below 0 the ball overlaps the road.
        float above = centre.y - radius - road->point.y;
        // Pushed into the climb by hand, it sinks in by a few centimetres until the contact lifts it.
        ASSERT_GT(above, -0.1f) << "sinking in at time " << time;
        ASSERT_LT(above, 0.5f) << "thrown off at time " << time;
    }
}

// Raising the owner to y 2 shows that the volumes follow it. The flags leave two runs open,
// segment 1 alone and segments 3 and 4 together, so two volumes are expected and not three.
TEST_F(TrackMeshWorld, EachRunOfDisabledSegmentsGetsAGapVolumeThatCatchesAFall) {
    owner.transform().SetPosition({0, 2, 0});
    info.Track = StoredTrack(Straight(5), {true, false, true, false, false});
    GameObject& gapTemplate = GapTemplate();
    Builder([&](TrackMeshBuilder& b) { b.gapVolumeTemplate = gapTemplate; });
    std::vector<GameObject*> gaps = ChildrenNamed(owner, "TrackGap");
    ASSERT_EQ(gaps.size(), 2u);
    world.Tick();

    Vector3 middle = OnCurve(1.5f);  // of the first opening, z from 4 to 8
    // The first child found belongs to the first opening, as the volumes are made in track order.
    // The track is straight along z, so the world-aligned bounds match the box itself.
    Engine::Bounds box = gaps[0]->GetComponent<Engine::BoxCollider>()->WorldBounds();
    auto contains = [&](const Vector3& p) {
        return glm::all(glm::lessThanEqual(box.min, p)) && glm::all(glm::lessThanEqual(p, box.max));
    };
    // The middle is at y 2, so a point at y 1 must be inside and one at 1.8 outside. The volume
    // starts somewhere between them, which keeps a body that crosses at road height from setting
    // it off.
    EXPECT_TRUE(contains(middle - Vector3(0, 1, 0)));
    EXPECT_FALSE(contains(middle - Vector3(0, 0.2f, 0)));
    EXPECT_TRUE(gaps[0]->GetComponent<Engine::BoxCollider>()->IsTrigger());
    EXPECT_NEAR(gaps[1]->transform().Position().z, 16, 1e-4f);  // the second opening, z from 12 to 20
    EXPECT_EQ(gapTemplate.GetComponent<Engine::BoxCollider>()->Size(), Vector3(1));  // the template is left alone

    // Off centre in x and z, at z 6.5, so the catch doesn't depend on falling through the exact
    // middle of the box.
    GameObject& ball = Ball(middle + Vector3(0.4f, 1, 0.5f), 0.3f);
    world.Tick(60);
    EXPECT_LT(ball.transform().Position().y, middle.y - 1);  // nothing held it up
    // Exactly one entry: the probe on the other volume must stay at 0, or the two would not be
    // separate copies with their own counts.
    EXPECT_EQ(gaps[0]->GetComponent<GapProbe>()->entered, 1);
    EXPECT_EQ(gaps[1]->GetComponent<GapProbe>()->entered, 0);
}

TEST_F(TrackMeshWorld, ItRebuildsOnlyWhenTheTrackOrItsSettingsChange) {
    info.Track = StoredTrack(Straight(3), {true, true, true});
    GameObject& gapTemplate = GapTemplate();
    TrackMeshBuilder& builder = Builder([&](TrackMeshBuilder& b) { b.gapVolumeTemplate = gapTemplate; });
    GameObject& runner = world.CreateObject("Runner");
    TrackFollow& follow = runner.AddComponent<TrackFollow>();
    // The follower shares the same TrackInfo and fills its distance table when it starts. That
    // gives the test a change to the track object that must not count as a change to the road.
    follow.TrackInfo = info;
    follow.EvaluationResolution = 64;
    world.Tick();  // both start: the builder checks again, the follower measures the track
    EXPECT_EQ(builder.BuildCount(), 1);
    builder.Rebuild();
    EXPECT_EQ(builder.BuildCount(), 1);  // the follower's new table is not a change
    // Kept to compare after the next build: the mesh must be refilled, not replaced, because
    // others hold on to it.
    const Engine::Mesh* mesh = builder.RoadMesh();

    // Point 3 is the anchor between segments 0 and 1, at time 1. It goes from height 0 to 1, which
    // the ray below finds again.
    info.Track.MovePoint(3, {0, 1, 4});  // lifts the first inner anchor
    builder.Rebuild();
    EXPECT_EQ(builder.BuildCount(), 2);
    EXPECT_EQ(builder.RoadMesh(), mesh);        // rebuilt in place
    EXPECT_EQ(info.Track.LUT.size(), 3u * 64);  // and the follower's table left as it was
    world.Tick();
    auto hit = Down(OnCurve(1));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1, 1e-3f);

    info.Track.ToggleSegmentStatus(1);
    builder.Rebuild();
    EXPECT_EQ(builder.BuildCount(), 3);
    // Counted before the tick, so the new volume must exist as soon as Rebuild returns.
    EXPECT_EQ(ChildrenNamed(owner, "TrackGap").size(), 1u);
    world.Tick();
    EXPECT_FALSE(Down(OnCurve(1.5f)));

    // Two changes, the segment closed again and a new width, are picked up by one Rebuild, so the
    // count goes up by one only.
    info.Track.ToggleSegmentStatus(1);
    builder.width = 3;
    builder.Rebuild();
    EXPECT_EQ(builder.BuildCount(), 4);
    world.Tick();
    EXPECT_TRUE(ChildrenNamed(owner, "TrackGap").empty());
    // ChildCount has no filter for objects about to be destroyed, unlike ChildrenNamed, so it is
    // read after the tick.
    EXPECT_EQ(owner.transform().ChildCount(), 2);            // the mesh and the collider, no gap volume left
    EXPECT_TRUE(Down(OnCurve(1.5f) + Vector3(1.4f, 0, 0)));  // the wider road
}

TEST_F(TrackMeshWorld, ACopyOfABuiltLevelBuildsItsOwnRoad) {
    GameObject& level = world.CreateObject("Level");
    owner.transform().SetParent(&level.transform());
    info.Track = StoredTrack(Straight(3), {true, false, true});
    GameObject& gapTemplate = GapTemplate();
    // The original is built before the copy is made, so the copied hierarchy already carries a
    // mesh, a collider and a gap child. The copy has to end up with one of each, not two.
    TrackMeshBuilder& original = Builder([&](TrackMeshBuilder& b) { b.gapVolumeTemplate = gapTemplate; });

    GameObject& copy = world.Instantiate(level, Vector3(10, 0, 0), Engine::Math::Identity());
    world.Tick();
    GameObject& copiedOwner = copy.transform().Find("Track")->gameObject();
    auto* builder = copiedOwner.GetComponent<TrackMeshBuilder>();
    ASSERT_NE(builder, nullptr);
    // The copy has counted one build of its own and no more, although its source had been built
    // already.
    EXPECT_EQ(builder->BuildCount(), 1);
    EXPECT_NE(builder->RoadMesh(), original.RoadMesh());
    ASSERT_EQ(ChildrenNamed(copiedOwner, "TrackMesh").size(), 1u);
    EXPECT_EQ(ChildrenNamed(copiedOwner, "TrackCollider").size(), 1u);
    EXPECT_EQ(ChildrenNamed(copiedOwner, "TrackGap").size(), 1u);
    EXPECT_EQ(copiedOwner.transform().ChildCount(), 3);
    EXPECT_EQ(ChildrenNamed(copiedOwner, "TrackMesh")[0]->GetComponent<Engine::MeshRenderer>()->mesh.Get(),
              builder->RoadMesh());
    // Building the copy must leave the original's renderer on the original's mesh.
    EXPECT_EQ(Child("TrackMesh").GetComponent<Engine::MeshRenderer>()->mesh.Get(), original.RoadMesh());
    // The copy stands 10 to the side, so z 2 there is the middle of its first segment. The parent
    // check proves that the hit is on the copy's collider.
    auto hit = Down(Vector3(10, 0, 2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().transform().Parent(), &copiedOwner.transform());
}

TEST_F(TrackMeshWorld, AMissingGapTemplateOrMaterialIsLoggedAndTheRestIsBuilt) {
    info.Track = StoredTrack(Straight(3), {true, false, true});
    // Neither a material nor a gap template is set. Both are reported as errors, yet the build
    // counts as done and the solid segments can be hit.
    TrackMeshBuilder& builder = Builder();
    EXPECT_TRUE(world.log().Contains("1 gap(s) but no gapVolumeTemplate", Engine::LogLevel::Error));
    EXPECT_TRUE(world.log().Contains("no material", Engine::LogLevel::Error));
    EXPECT_EQ(builder.BuildCount(), 1);
    world.Tick();
    EXPECT_TRUE(Down(OnCurve(0.5f)));
}

TEST_F(TrackMeshWorld, TheProfilesMaterialServesWhenTheBuilderHasNone) {
    info.Track = StoredTrack(Straight(1), {true});
    auto& shape = world.CreateAsset<Tarvex::TrackBuilder::ProfileShape>("profile");
    Engine::Material& paint = world.CreateAsset<Engine::Material>("paint");
    // Listed from right to left, so the single edge faces up. The outline is open and therefore
    // adds no cap vertices to the counts below.
    shape.Points = {{1.5f, 0}, {-1.5f, 0}};
    shape.Material = paint;
    TrackMeshBuilder& builder = Builder([&](TrackMeshBuilder& b) {
        b.profile = shape;
        // With stripes off no extra rows are inserted at stripe ends, so the vertex count depends
        // on the samples alone.
        b.stripeLength = 0;
    });
    EXPECT_EQ(Child("TrackMesh").GetComponent<Engine::MeshRenderer>()->GetSharedMaterial(), &paint);
    EXPECT_EQ(builder.RoadMesh()->Vertices().size(), 2u * 9);  // one edge, eight samples and the end

    shape.Points.push_back({-1.5f, -0.5f});  // an edited profile asset is a change too
    builder.Rebuild();
    EXPECT_EQ(builder.BuildCount(), 2);
    // Two edges with two vertices each on nine rows give 36. The corner point they share is stored
    // once for each edge.
    EXPECT_EQ(builder.RoadMesh()->Vertices().size(), 2u * 2 * 9);
}

TEST_F(TrackMeshWorld, WithoutATrackInfoTheBuildFailsAndIsLogged) {
    GameObject& bare = world.CreateObject("Bare");
    auto& builder = bare.AddComponent<TrackMeshBuilder>();
    // The failed build must also leave no trace: the count stays 0 and no child object is made.
    EXPECT_TRUE(world.log().Contains("needs a TrackInfo", Engine::LogLevel::Error));
    EXPECT_EQ(builder.BuildCount(), 0);
    EXPECT_EQ(bare.transform().ChildCount(), 0);
}

TEST(TrackMeshScene, ALevelFileConfiguresTheBuilderByFieldName) {
    std::filesystem::path folder = std::filesystem::path(DD_BINARY_DIR) / "trackmesh_scene_test";
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so each file is complete
    // before the loader reads it.
    auto write = [&](const char* name, const char* text) { std::ofstream(folder / name) << text; };
    write("assets.json", R"({"assets": [{"id": "flat", "type": "ProfileShape", "Points": [[2, 0], [-2, 0]]}]})");
    write("gap.json", R"({"root": {"name": "Gap", "components": [{"type": "BoxCollider", "isTrigger": true}]}})");
    // Seven points make two segments, of which the second is off. The profile refers to the asset
    // by its id, and the gap template is given as a file name.
    write("level.json", R"({"root": {"name": "Level", "children": [{
        "name": "Track",
        "components": [
          {"type": "TrackInfo", "Track": {"_points": [[0,0,0],[0,0,1],[0,0,2],[0,0,3],[0,0,4],[0,0,5],[0,0,6]],
                                          "_segmentStatus": [true, false]}},
          {"type": "TrackMeshBuilder", "profile": "flat", "resolution": 4, "stripeLength": 0,
           "gapVolumeTemplate": {"template": "gap.json"}, "gapDepth": 3}
        ]}]}})");

    // The types are registered before anything is loaded, because the files name components and
    // assets by type.
    Engine::TypeRegistry registry;
    Engine::RegisterSceneTypes(registry);
    Engine::RegisterPhysicsTypes(registry);
    Tarvex::TrackBuilder::RegisterTrackTypes(registry);
    Engine::World world{TestSupport::QuietWorld()};
    world.AddSystem<Physics>();
    Engine::SceneLoader loader{world, registry};
    // Assets come first, since the level refers to the profile by the id "flat".
    loader.LoadAssets(folder / "assets.json");
    GameObject& level = world.Instantiate(loader.LoadTemplate(folder / "level.json"));

    GameObject& track = level.transform().Find("Track")->gameObject();
    auto* builder = track.GetComponent<TrackMeshBuilder>();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->resolution, 4);
    EXPECT_EQ(builder->gapDepth, 3);
    // One edge has two vertices on each of 4 + 1 rows, so 10. Had the disabled segment been built
    // too, there would be more.
    EXPECT_EQ(builder->RoadMesh()->Vertices().size(), 2u * 5);  // the flat profile on segment 0 only
    EXPECT_NEAR(builder->RoadMesh()->Vertices()[0].x, 2, 1e-6f);
    Engine::Transform* gap = track.transform().Find("TrackGap");
    ASSERT_NE(gap, nullptr);
    // The box takes its height from the gapDepth of 3 in the file, not from the size of the
    // template.
    EXPECT_NEAR(gap->gameObject().GetComponent<Engine::BoxCollider>()->Size().y, 3, 1e-6f);
    EXPECT_NE(registry.FindComponent("TrackMeshBuilder")->FindHandler("Rebuild"), nullptr);
}
