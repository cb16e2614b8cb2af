/*
 * Runs the obstacle animators frame by frame and compares the bar or mesh they move with positions
 * worked out by hand. A helper builds a parent with a named child, the animator takes hold of that
 * child when it starts in frame 1, and the bars are then moved by tweens held in the world's
 * Tweens system. Sample times count from that start and are turned into frame numbers. Because the
 * tween system is shared by the whole world, tests also check what killing tweens or destroying
 * one animator leaves running.
 */
#include "game/gameplay/ObstacleHorizontalAnimator.h"
#include "game/gameplay/ObstacleRotatingAnimator.h"
#include "game/gameplay/ObstacleVerticalAnimator.h"
#include "tests/game/gameplay/GameplayWorld.h"
#include "tests/support/TestWorld.h"

using namespace GameplayTest;

namespace {

// Frames of 0.05 s, so that the animators' quarter seconds and seconds are whole frames.
class Bars : public ::testing::Test {
protected:
    // The child is created and placed before the animator is added, so it is there at start.
    // Passing another child name gives an obstacle whose bar cannot be found.
    template <class Animator>
    Animator& Obstacle(const std::string& name, const Vector3& barAt, const char* child = "Obstacle_Bar") {
        GameObject& obstacle = world.CreateObject(name);
        GameObject& bar = world.CreateObject(child, &obstacle.transform());
        bar.transform().SetLocalPosition(barAt);
        return obstacle.AddComponent<Animator>();
    }
    static Vector3 Bar(const Component& animator) { return animator.transform().Find("Obstacle_Bar")->LocalPosition(); }
    // Runs until `seconds` after the animators started (they start in frame 1).
    void RunUntil(float seconds) {
        // Rounding guards against a quotient just below a whole number: 0.25 s is 5 frames, so
        // frame 6. The loop only moves forward, so sample times must ascend.
        long long frame = 1 + std::lround(seconds / kFrame);
        while (world.time().FrameCount() < frame) world.Tick();
    }

    static constexpr float kFrame = 0.05f;
    World world{TestSupport::QuietWorld({.frameTime = kFrame})};
    Tweens& tweens = world.AddSystem<Tweens>();
};

struct BarSample {
    float seconds;  // after start
    float at;       // the bar's coordinate on the animated axis
};

}  // namespace

// The first slide goes from 1 to -4 in 0.25 s, and after a one-second pause the bar returns to 0,
// not to 1. From then on it shuttles between 0 and -4. At 0.05 s, out-quad gives 1 - 0.8 * 0.8 =
// 0.36 of the way, so x is 1 - 1.8 = -0.8.
TEST_F(Bars, TheHorizontalBarSlidesOutAtOnceThenShuttlesWithPauses) {
    auto& animator = Obstacle<ObstacleHorizontalAnimator>("Slider", {1, 0.7f, 0.3f});
    // Out-quad, the default easing: a fifth of the way in time is 0.36 of the way.
    BarSample samples[] = {
        {0.05f, 1 - 5 * 0.36f},  // from where it stood
        {0.25f, -4},
        {1.0f, -4},
        {1.25f, -4},              // the pause before sliding back
        {1.30f, -4 + 4 * 0.36f},  // not snapped to whole units
        {1.5f, 0},
        {2.5f, 0},
        {2.55f, -4 * 0.36f},
        {2.75f, -4},
        {3.75f, -4},
        {4.0f, 0},
    };
    for (const BarSample& s : samples) {
        RunUntil(s.seconds);
        Vector3 bar = Bar(animator);
        EXPECT_NEAR(bar.x, s.at, 1e-4f) << s.seconds;
        // The other two axes are compared exactly, because the slide must not touch them at all.
        EXPECT_EQ(bar.y, 0.7f);
        EXPECT_EQ(bar.z, 0.3f);
    }
}

// The bar stands at 1.7 in the scene but is at the minimum height by the first sample. In the
// second case it rises from 1 to 2 in 0.5 s, waits until 1.0, is down at 1.5 and waits until 2.0.
TEST_F(Bars, TheVerticalBarStartsDownRisesAtOnceThenShuttlesWithPauses) {
    struct Case {
        float length, interval, minimum, maximum;
        std::vector<BarSample> samples;
    } cases[] = {
        {0.25f,
         1,
         0,
         2.4f,  // the defaults
         {{0, 0}, {0.25f, 2.4f}, {1.25f, 2.4f}, {1.30f, 2.4f - 2.4f * 0.36f}, {1.5f, 0}, {2.5f, 0}, {2.75f, 2.4f}}},
        {0.5f, 0.5f, 1, 2, {{0, 1}, {0.5f, 2}, {1.0f, 2}, {1.5f, 1}, {2.0f, 1}, {2.5f, 2}}},
    };
    // The first case leaves the component's fields alone, so its samples test the built-in
    // defaults; the numbers listed in that row are not applied.
    bool defaults = true;
    for (const Case& c : cases) {
        // A world per case restarts the frame count and the animator, so both cases measure from
        // frame 1.
        World local(TestSupport::QuietWorld({.frameTime = kFrame}));
        local.AddSystem<Tweens>();
        GameObject& obstacle = local.CreateObject("Lift");
        local.CreateObject("Obstacle_Bar", &obstacle.transform()).transform().SetLocalPosition({0.5f, 1.7f, 0.3f});
        auto& animator = obstacle.AddComponent<ObstacleVerticalAnimator>();
        if (!defaults) {
            Set(animator, "AnimationLength", c.length);
            Set(animator, "Interval", c.interval);
            Set(animator, "MinimumHeight", c.minimum);
            Set(animator, "MaximumHeight", c.maximum);
        }
        defaults = false;
        for (const BarSample& s : c.samples) {
            while (local.time().FrameCount() < 1 + std::lround(s.seconds / kFrame)) local.Tick();
            Vector3 bar = Bar(animator);
            EXPECT_NEAR(bar.y, s.at, 1e-4f) << s.seconds;
            EXPECT_EQ(bar.x, 0.5f);
            EXPECT_EQ(bar.z, 0.3f);
        }
    }
}

TEST_F(Bars, KillTweenOnOneAnimatorStopsEveryTweenOfTheGame) {
    auto& slider = Obstacle<ObstacleHorizontalAnimator>("Slider", {0, 0, 0});
    auto& lift = Obstacle<ObstacleVerticalAnimator>("Lift", {0, 0, 0});
    bool called = false;
    // The second move runs from 1.25 s to 1.5 s, so both bars are 0.1 s into it.
    RunUntil(1.35f);  // both mid-move
    tweens.DelayedCall(0.5f, [&] { called = true; }).SetClock(TweenClock::Real);
    Vector3 slid = Bar(slider), lifted = Bar(lift);
    // These bounds make sure both bars are moving; a bar caught in a pause would stay put even
    // without the kill.
    ASSERT_GT(slid.x, -4);
    ASSERT_LT(slid.x, 0);
    ASSERT_GT(lifted.y, 0);
    ASSERT_LT(lifted.y, 2.4f);

    lift.KillTween();
    RunUntil(5);
    EXPECT_EQ(Bar(slider), slid);
    EXPECT_EQ(Bar(lift), lifted);
    // The call was due at 1.85 s on the real clock, long before 5 s, so it was killed along with
    // the moves.
    EXPECT_FALSE(called);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Bars, AnAnimatorDestroyedOnItsOwnEndsItsChainQuietly) {
    auto& slider = Obstacle<ObstacleHorizontalAnimator>("Slider", {0, 0, 0});
    // Taken before the animator is destroyed, because the bar outlives it and is read afterwards.
    Transform& bar = *slider.transform().Find("Obstacle_Bar");
    RunUntil(0.1f);
    world.Destroy(slider);
    RunUntil(3);
    EXPECT_EQ(bar.LocalPosition().x, -4);  // the running slide finished; nothing followed it
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);
}

// One error for each animator after three frames shows that the failure is not repeated frame
// after frame.
TEST_F(Bars, AMissingBarIsASceneErrorThatStopsTheAnimatorAtStart) {
    Obstacle<ObstacleHorizontalAnimator>("Slider", {0, 0, 0}, "Bar");
    Obstacle<ObstacleVerticalAnimator>("Lift", {0, 0, 0}, "Bar");
    world.Tick(3);
    EXPECT_EQ(world.log().Count(LogLevel::Error), 2u);
    EXPECT_TRUE(world.log().Contains("NullReferenceError", LogLevel::Error));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// At the default speed 20 frames of 0.05 s make 90 degrees. Time scale 0 adds nothing, half speed
// adds 45, and 60 frames at full speed add 270, which gives 405.
TEST_F(Bars, TheRotatingMeshTurnsAboutItsOwnUpAxisByGameTime) {
    GameObject& obstacle = world.CreateObject("Spinner");
    obstacle.transform().SetRotation(Math::Euler(0, 30, 0));
    Transform& mesh = world.CreateObject("Mesh", &obstacle.transform()).transform();
    mesh.SetLocalRotation(Math::Euler(40, 0, 0));  // tilted: its own up is not the world's
    Quaternion start = mesh.Rotation();
    obstacle.AddComponent<ObstacleRotatingAnimator>();
    struct Step {
        float timeScale;
        int frames;
        float turned;  // degrees about the mesh's own up, in total
    } steps[] = {{1, 20, 90}, {0, 20, 90}, {0.5f, 20, 135}, {1, 60, 405}};
    for (const Step& s : steps) {
        world.time().SetTimeScale(s.timeScale);
        world.Tick(s.frames);
        // The turn is multiplied on the right of the start rotation, which makes it a turn about
        // the mesh's own tilted axis; on the left it would be about the world's up.
        EXPECT_LT(Math::Angle(mesh.Rotation(), start * Math::AngleAxis(s.turned, Math::kUp)), 0.05f) << s.turned;
    }
}
