/*
 * Runs a CameraBrain over a few VirtualCameras and checks which shot it makes live and where it
 * puts the main camera. A test sets up shots with priorities, changes something, ticks the world
 * and then reads the brain and the transforms. Changes take effect during a tick, so one has to
 * come between a change and its check. A frame lasts 0.1 s, so a blend time of 1 takes ten ticks,
 * and tests that wait for its end run eleven to be past it despite rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Compares each axis by itself, so a failure shows which one is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Frames of 0.1 s; the main camera carries the brain.
struct VirtualCameraFixture : ::testing::Test {
    World world{TestSupport::QuietWorld({.frameTime = 0.1, .seed = 7})};
    AnimationSystem& system = world.AddSystem<AnimationSystem>();
    // The initialiser calls a member function while the fixture is still being built. That works
    // because MainCamera touches only the world, declared above; the brain must stay below, as it
    // is added to this object.
    GameObject& main = MainCamera();
    CameraBrain& brain = main.AddComponent<CameraBrain>();

    GameObject& MainCamera() {
        GameObject& o = world.CreateObject("Main Camera");
        o.SetTag("MainCamera");
        return o;
    }
    // The camera is enabled as it is added, so among shots of equal priority the order of these
    // calls decides which is live.
    VirtualCamera& Shot(const std::string& name, int priority, const Vector3& position, float fov = 60) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(position);
        auto& camera = o.AddComponent<VirtualCamera>();
        camera.priority = priority;
        camera.fieldOfView = fov;
        return camera;
    }
    std::string LiveName() const {
        VirtualCamera* live = brain.LiveCamera();
        return live ? live->gameObject().Name() : "none";
    }
    Vector3 CameraPosition() const { return main.transform().Position(); }
};

}  // namespace

TEST_F(VirtualCameraFixture, TheHighestPriorityIsLiveAndTheLastEnabledWinsATie) {
    VirtualCamera& a = Shot("A", 10, {0, 0, 0});
    VirtualCamera& b = Shot("B", 10, {1, 0, 0});
    VirtualCamera& c = Shot("C", 5, {2, 0, 0});
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* live;
    };
    // The steps build on one another: each starts from the state the previous one left, so their
    // order cannot be changed freely.
    const Step steps[] = {
        {"tie: enabled last", [] {}, "B"},
        {"live disabled", [&] { b.SetEnabled(false); }, "A"},
        {"enabled again", [&] { b.SetEnabled(true); }, "B"},
        {"other re-enabled",
         [&] {
             // Switching the object off and on counts as enabling the camera anew, which puts A
             // ahead of B at the same priority.
             a.gameObject().SetActive(false);
             a.gameObject().SetActive(true);
         },
         "A"},
        {"priority raised", [&] { c.priority = 20; }, "C"},
        {"all off",
         [&] {
             a.SetEnabled(false);
             b.SetEnabled(false);
             c.SetEnabled(false);
         },
         "none"},
    };
    for (const Step& step : steps) {
        step.change();
        world.Tick();
        EXPECT_EQ(LiveName(), step.live) << step.what;
    }
}

TEST_F(VirtualCameraFixture, TheFirstShotIsACutAndNoShotLeavesTheCameraWhereItIs) {
    Shot("A", 10, {3, 4, 5}, 45).transform().SetEulerAngles({0, 90, 0});
    world.Tick();
    ExpectNear(CameraPosition(), {3, 4, 5}, 1e-6f);
    EXPECT_LT(Math::Angle(main.transform().Rotation(), Math::Euler(0, 90, 0)), 0.01f);
    EXPECT_FLOAT_EQ(brain.FieldOfView(), 45);
    EXPECT_FALSE(brain.IsBlending());

    // With no shot left, the brain keeps the last position and field of view and does not fall
    // back to defaults.
    brain.LiveCamera()->SetEnabled(false);
    world.Tick();
    EXPECT_EQ(brain.LiveCamera(), nullptr);
    ExpectNear(CameraPosition(), {3, 4, 5}, 1e-6f);
    EXPECT_FLOAT_EQ(brain.FieldOfView(), 45);
}

TEST_F(VirtualCameraFixture, ANewLiveShotIsBlendedInOverTheBlendTime) {
    brain.blendTime = 1;
    Shot("A", 10, {0, 0, 0}, 40);
    VirtualCamera& b = Shot("B", 5, {10, 0, 0}, 60);
    world.Tick();
    b.priority = 20;
    // The first of these ticks both notices the new priority and advances the blend, so five make
    // 0.5 s. Half way is x = 5 and a field of view of (40 + 60) / 2 = 50.
    world.Tick(5);  // half the blend: eased in and out, half way
    EXPECT_TRUE(brain.IsBlending());
    ExpectNear(CameraPosition(), {5, 0, 0}, 1e-4f);
    EXPECT_NEAR(brain.FieldOfView(), 50, 1e-3f);
    world.Tick(2);  // eases: 0.7 of the time is more than 0.7 of the way
    EXPECT_GT(CameraPosition().x, 7.5f);
    world.Tick(4);
    EXPECT_FALSE(brain.IsBlending());
    ExpectNear(CameraPosition(), {10, 0, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(brain.FieldOfView(), 60);
}

TEST_F(VirtualCameraFixture, TheShotAfterADestroyedOneIsACut) {
    brain.blendTime = 1;
    // One frame checks a new shot that arrives right after the destruction, three a gap in which
    // the brain has run with no shot at all.
    for (int framesBetween : {1, 3}) {  // the first tick carries the destruction out
        VirtualCamera& old = Shot("Old", 10, {0, 0, 0});
        world.Tick();
        world.Destroy(old.gameObject());
        world.Tick(framesBetween);
        Shot("New", 10, {50, 0, 0});
        world.Tick();
        EXPECT_EQ(LiveName(), "New") << framesBetween;
        EXPECT_FALSE(brain.IsBlending()) << framesBetween;
        ExpectNear(CameraPosition(), {50, 0, 0}, 1e-5f, "cut to the new shot");
        // Clears the shot away so that the next round starts with none; otherwise the new one
        // would have something to blend from.
        world.Destroy(brain.LiveCamera()->gameObject());
        world.Tick();
    }
    VirtualCamera& disabled = Shot("Disabled", 10, {0, 0, 0});  // disabled, not destroyed: still blends
    world.Tick();
    disabled.SetEnabled(false);
    world.Tick();
    Shot("Next", 10, {10, 0, 0});
    world.Tick();
    EXPECT_TRUE(brain.IsBlending());
}

TEST_F(VirtualCameraFixture, AChangeDuringABlendStartsFromTheBlendedPose) {
    brain.blendTime = 1;
    Shot("A", 10, {0, 0, 0});
    VirtualCamera& b = Shot("B", 5, {10, 0, 0});
    VirtualCamera& c = Shot("C", 1, {0, 0, 20});
    world.Tick();
    b.priority = 20;
    world.Tick(5);
    // The pose half way from A to B, so about (5, 0, 0), which is 5 units from either shot.
    Vector3 midway = CameraPosition();
    c.priority = 30;
    world.Tick();
    EXPECT_EQ(LiveName(), "C");
    // C is about 20.6 units from the midway pose. A tenth of that would already be 2.06, so
    // staying under 1 also shows that the new blend eases in from its start.
    EXPECT_LT(Math::Distance(CameraPosition(), midway), 1.0f);  // no jump back to A or on to B
    world.Tick(11);
    ExpectNear(CameraPosition(), {0, 0, 20}, 1e-5f);
}

TEST_F(VirtualCameraFixture, AZeroBlendTimeCuts) {
    brain.blendTime = 0;
    Shot("A", 10, {0, 0, 0});
    VirtualCamera& b = Shot("B", 5, {10, 0, 0});
    world.Tick();
    b.priority = 20;
    world.Tick();
    EXPECT_FALSE(brain.IsBlending());
    ExpectNear(CameraPosition(), {10, 0, 0}, 1e-6f);
}

TEST_F(VirtualCameraFixture, BlendsByRealTimeOnlyWhenAsked) {
    brain.blendTime = 1;
    Shot("A", 10, {0, 0, 0});
    VirtualCamera& b = Shot("B", 5, {10, 0, 0});
    world.Tick();
    // Scaled time stands still from here, while the ticks go on advancing real time.
    world.time().SetTimeScale(0);
    b.priority = 20;
    world.Tick(5);
    ExpectNear(CameraPosition(), {0, 0, 0}, 1e-6f);  // paused with the game
    brain.ignoreTimeScale = true;
    world.Tick(11);
    ExpectNear(CameraPosition(), {10, 0, 0}, 1e-5f);
}

TEST_F(VirtualCameraFixture, FollowsAndLooksAtItsTargetsWithOffsets) {
    GameObject& player = world.CreateObject("Player");
    player.transform().SetPosition({1, 0, 5});
    VirtualCamera& track = Shot("Track", 10, {0, 0, 0});
    track.follow = player.transform();
    track.lookAt = player.transform();
    track.followOffset = {0, 2, -6};
    track.lookAtOffset = {0, 1, 0};
    world.Tick();
    // {1, 0, 5} + {0, 2, -6} = {1, 2, -1}. The aim point is {1, 0, 5} + {0, 1, 0} = {1, 1, 5}, and
    // the direction from the camera to it is {0, -1, 6}, as expected below.
    ExpectNear(track.transform().Position(), {1, 2, -1}, 1e-5f);
    ExpectNear(main.transform().Forward(), Math::Normalize(Vector3(0, -1, 6)), 1e-5f);

    // Heading: the offset turns with the target's yaw, never with its pitch.
    track.followSpace = FollowSpace::Heading;
    player.transform().SetEulerAngles({-40, 90, 0});  // facing +x, nose up
    world.Tick();
    // A yaw of 90 degrees turns the offset {0, 2, -6} into {-6, 2, 0}, and adding the player's {1,
    // 0, 5} gives {-5, 2, 5}. Had the pitch been applied as well, the height would no longer be 2.
    ExpectNear(track.transform().Position(), {-5, 2, 5}, 1e-4f);
    ExpectNear(CameraPosition(), {-5, 2, 5}, 1e-4f);
}

TEST_F(VirtualCameraFixture, ClearedTargetsFreezeTheShot) {
    GameObject& player = world.CreateObject("Player");
    VirtualCamera& track = Shot("Track", 10, {0, 0, 0});
    track.follow = player.transform();
    track.lookAt = player.transform();
    player.transform().SetPosition({0, 0, 10});
    world.Tick();
    Vector3 position = CameraPosition();
    Quaternion rotation = main.transform().Rotation();
    track.follow.Reset();
    track.lookAt.Reset();
    // Moved after the targets are cleared, so a shot that still followed or watched the player
    // would visibly change.
    player.transform().SetPosition({50, 3, 60});
    world.Tick(3);
    ExpectNear(CameraPosition(), position, 1e-6f);
    EXPECT_LT(Math::Angle(main.transform().Rotation(), rotation), 1e-3f);
}

TEST_F(VirtualCameraFixture, DampingShrinksTheGapByEPerDampingTimeButNotOnTheFirstUpdate) {
    GameObject& player = world.CreateObject("Player");
    player.transform().SetPosition({0, 0, 10});
    VirtualCamera& follower = Shot("Follower", 10, {5, 5, 5});
    follower.follow = player.transform();
    follower.followOffset = {0, 0, -10};
    follower.positionDamping = 1;
    GameObject& spot = world.CreateObject("Spot");
    spot.transform().SetPosition({0, 0, 10});
    // Has the lower priority, so it is not live. Its own transform is checked, which shows that
    // shots in the background are updated too.
    VirtualCamera& watcher = Shot("Watcher", 5, {0, 0, 0});
    watcher.lookAt = spot.transform();
    watcher.rotationDamping = 0.5f;
    world.Tick();
    ExpectNear(follower.transform().Position(), {0, 0, 0}, 1e-6f);  // snapped to the target
    EXPECT_LT(Math::Angle(watcher.transform().Rotation(), Math::Identity()), 0.01f);

    player.transform().SetPosition({10, 0, 10});  // 10 to the side
    spot.transform().SetPosition({10, 0, 0});     // a quarter turn to the right
    world.Tick(5);
    // Five ticks are 0.5 s, one rotation damping time, so the 90 degrees left to turn shrink to 90
    // / e, about 33.1.
    EXPECT_NEAR(Math::Angle(watcher.transform().Rotation(), Math::Euler(0, 90, 0)), 90 / std::exp(1.0f), 0.05f);
    world.Tick(5);
    // Ten ticks in all are one position damping time: the gap of 10 shrinks to 10 / e, about 3.68,
    // which puts the follower at x = 6.32.
    ExpectNear(follower.transform().Position(), {10 - 10 / std::exp(1.0f), 0, 0}, 1e-4f);
}

TEST_F(VirtualCameraFixture, AnAimAtTheShotsOwnPositionKeepsTheLastAim) {
    GameObject& player = world.CreateObject("Player");
    VirtualCamera& shot = Shot("Shot", 10, {0, 0, 0});
    shot.transform().SetEulerAngles({0, 45, 0});
    // The player is at the origin, just like the shot, so the direction to aim along has zero
    // length and gives no rotation.
    shot.lookAt = player.transform();
    world.Tick();
    EXPECT_LT(Math::Angle(shot.transform().Rotation(), Math::Euler(0, 45, 0)), 0.01f);
}
