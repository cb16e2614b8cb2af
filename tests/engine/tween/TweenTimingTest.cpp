// When tweens move, end and call back: delay, start value, frames, clocks, easing and snapping.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "tests/engine/tween/TweenWorld.h"
#include "tests/support/TestWorld.h"

namespace Engine::Testing {
namespace {

// Adds only a suite name to TweenWorld. gtest builds a new fixture for each test, so the world,
// its frame count and the tween manager start over every time.
class TweenTiming : public TweenWorld {};

TEST_F(TweenTiming, DelayThenMotionThenCompletionAtTheRightFrame) {
    Transform& bar = NewTransform();
    // The callback captures these by reference and runs inside Tick, while the locals are still
    // alive.
    long long completedAt = 0;
    int completions = 0;
    tweens.MoveX(bar, 3, 0.3f).SetEase(Ease::Linear).SetDelay(0.2f).OnComplete([&] {
        completedAt = world.time().FrameCount();
        ++completions;
    });
    // xs[k] holds the position after frame k + 1. Three units in 0.3 s make one unit a frame once
    // the delay ends at frame 2: 0, 0, 1, 2, 3, 3.
    std::vector<float> xs;
    for (int frame = 1; frame <= 6; ++frame) {
        world.Tick();
        xs.push_back(bar.LocalPosition().x);
    }
    EXPECT_EQ(xs[0], 0.f);  // frame 1: in the delay
    // At 0.2 s the delay is just over, so rounding in the summed time may already give a tiny
    // step. The values in motion get a tolerance, while the resting and end values must be exact.
    EXPECT_NEAR(xs[1], 0, 1e-5f);
    EXPECT_NEAR(xs[2], 1, 1e-5f);
    EXPECT_NEAR(xs[3], 2, 1e-5f);
    EXPECT_EQ(xs[4], 3.f);  // frame 5 = 0.2 + 0.3 s: lands exactly and completes
    EXPECT_EQ(xs[5], 3.f);
    EXPECT_EQ(completedAt, 5);
    // Frame 6 ran after the end, so a callback that repeated would make this 2.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTiming, StartValueIsReadWhenTheDelayEnds) {
    Transform& bar = NewTransform();
    // With the start read at the end of the delay, the tween covers 2 to 4, and after 0.1 of 0.4 s
    // it is at 2 + 0.25 * 2 = 2.5. A start read at creation would give 0.25 * 4 = 1.
    tweens.MoveX(bar, 4, 0.4f).SetEase(Ease::Linear).SetDelay(0.2f);
    world.Tick();
    bar.SetLocalPosition({2, 7, 9});  // moved by other code during the delay
    world.Tick(2);                    // frame 3: a quarter of the way from 2
    EXPECT_NEAR(bar.LocalPosition().x, 2.5f, 1e-5f);
    EXPECT_EQ(bar.LocalPosition().y, 7.f);  // one axis only: the others are left alone
    EXPECT_EQ(bar.LocalPosition().z, 9.f);
}

// Runs a piece of test code once from inside a frame's Update, which code placed between two Ticks
// cannot do.
class OnFirstUpdate : public Script<OnFirstUpdate> {
public:
    std::function<void()> action;

protected:
    void Update() override {
        // The member is emptied before the call, so the action runs only once, and one that stored
        // a new action would not have it wiped afterwards. The moved-out function lives until the
        // call returns.
        if (action) std::exchange(action, nullptr)();
    }
};

TEST_F(TweenTiming, ATweenCountsFromItsCreationAndItsSuccessorFromTheCompletion) {
    Transform& bar = NewTransform();
    long long secondBegan = 0;
    auto& starter = bar.gameObject().AddComponent<OnFirstUpdate>();
    // This outer function is gone after frame 1, but the completion it registers runs in frame 3.
    // That works because the references lead to the test's locals and the fixture, not into the
    // function.
    starter.action = [&] {
        tweens.MoveX(bar, 1, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
            tweens.MoveX(bar, 0, 0.2f).SetEase(Ease::Linear);
            secondBegan = world.time().FrameCount();
        });
    };
    world.Tick();  // frame 1: created in Update, after this frame's time was counted
    EXPECT_EQ(bar.LocalPosition().x, 0.f);
    world.Tick();
    EXPECT_NEAR(bar.LocalPosition().x, 0.5f, 1e-5f);
    world.Tick();  // frame 3: the first ends; the second must not move in the same frame
    // Had the second tween also been given frame 3's 0.1 s, x would be back at 0.5 here.
    EXPECT_EQ(bar.LocalPosition().x, 1.f);
    EXPECT_EQ(secondBegan, 3);
    world.Tick();
    EXPECT_NEAR(bar.LocalPosition().x, 0.5f, 1e-5f);
    world.Tick();
    EXPECT_EQ(bar.LocalPosition().x, 0.f);
}

TEST_F(TweenTiming, DelayedCallsFollowTheirClock) {
    // At 0.1 s a frame, 0.5 s of real time is up at frame 5 whatever the scale. Scaled time at 0.5
    // gains 0.05 s a frame and needs 10 frames; at 0 it never gets there.
    struct Case {
        TweenClock clock;
        float timeScale;
        long long firesAt;  // -1: not within 30 frames
    };
    const Case cases[] = {
        {TweenClock::Real, 0, 5},    {TweenClock::Scaled, 0, -1},    {TweenClock::Scaled, 1, 5},
        {TweenClock::Real, 0.5f, 5}, {TweenClock::Scaled, 0.5f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clock " << static_cast<int>(c.clock) << ", scale " << c.timeScale);
        // A world for each case, so that the frame count starts at 0 and no time scale carries
        // over. The fixture's own world is not ticked.
        World w(TestSupport::QuietWorld({.frameTime = 0.1}));
        auto& manager = w.AddSystem<Tweens>();
        w.time().SetTimeScale(c.timeScale);
        long long firedAt = -1;
        int calls = 0;
        manager
            .DelayedCall(0.5f,
                         [&] {
                             firedAt = w.time().FrameCount();
                             ++calls;
                         })
            .SetClock(c.clock);
        // Runs far past the latest expected frame, 10, so that a second call or a wrongly late one
        // is counted too.
        w.Tick(30);
        EXPECT_EQ(firedAt, c.firesAt);
        EXPECT_EQ(calls, c.firesAt < 0 ? 0 : 1);
    }
}

TEST_F(TweenTiming, ScaledTweensHoldDuringThePauseAndRealOnesRunOn) {
    Transform& scaled = NewTransform("Scaled");
    Transform& real = NewTransform("Real");
    tweens.MoveX(scaled, 1, 1).SetEase(Ease::Linear);
    tweens.MoveX(real, 1, 1).SetEase(Ease::Linear).SetClock(TweenClock::Real);
    world.Tick(2);
    // Two frames have passed, so both are at 0.2. The three paused frames add 0.3 to the real one
    // alone.
    world.time().SetTimeScale(0);
    world.Tick(3);
    EXPECT_NEAR(scaled.LocalPosition().x, 0.2f, 1e-5f);
    EXPECT_NEAR(real.LocalPosition().x, 0.5f, 1e-5f);
}

TEST_F(TweenTiming, EasingIsTheDefaultUnlessNamed) {
    struct Case {
        const char* name;
        std::function<void(Tweens&, Transform&)> start;
        float atHalfTime;
    };
    // Values at t = 0.5: out-quad gives 1 - 0.5 * 0.5 = 0.75, and back-out gives 1 - 2.70158 *
    // 0.125 + 1.70158 * 0.25 = 1.0876975.
    const Case cases[] = {
        {"none named: out-quad", [](Tweens& t, Transform& x) { t.MoveX(x, 1, 1); }, 0.75f},
        {"Unset: out-quad", [](Tweens& t, Transform& x) { t.MoveX(x, 1, 1).SetEase(Ease::Unset); }, 0.75f},
        {"named: back-out overshoots", [](Tweens& t, Transform& x) { t.MoveX(x, 1, 1).SetEase(Ease::OutBack); },
         1.0876975f},
        {"default changed to linear",
         [](Tweens& t, Transform& x) {
             // Set before the tween is made; the case says nothing about tweens already running.
             t.SetDefaultEase(Ease::Linear);
             t.MoveX(x, 1, 1);
         },
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case changes its manager's default, so each case gets a manager of its own.
        World w(TestSupport::QuietWorld({.frameTime = 0.1}));
        auto& manager = w.AddSystem<Tweens>();
        Transform& bar = w.CreateObject().transform();
        c.start(manager, bar);
        w.Tick(5);
        EXPECT_NEAR(bar.LocalPosition().x, c.atHalfTime, 1e-5f);
        w.Tick(5);
        // Exact for every curve, including the one that was past 1 at half time.
        EXPECT_EQ(bar.LocalPosition().x, 1.f);
    }
}

TEST_F(TweenTiming, SnappingRoundsToWholeUnitsAndIsOffByDefault) {
    Transform& plain = NewTransform("Plain");
    Transform& snapped = NewTransform("Snapped");
    float value = 0;
    tweens.Move(plain, {3, -3, 0}, 1).SetEase(Ease::Linear);
    tweens.Move(snapped, {3, -3, 0}, 1).SetEase(Ease::Linear).SetSnapping();
    tweens
        .Float(
            nullptr, [&] { return value; }, [&](float v) { value = v; }, 10, 1)
        .SetEase(Ease::Linear)
        .SetSnapping();
    // Half way: 1.5 and -1.5 snap to 2 and -2, so halves go away from zero here on both sides. The
    // float is at 5, whole already.
    world.Tick(5);
    EXPECT_NEAR(plain.LocalPosition().x, 1.5f, 1e-5f);
    EXPECT_EQ(snapped.LocalPosition(), Vector3(2, -2, 0));
    EXPECT_EQ(value, 5.f);
    world.Tick();
    EXPECT_EQ(snapped.LocalPosition(), Vector3(2, -2, 0));  // 1.8 rounds to 2
    world.Tick(4);
    EXPECT_EQ(snapped.LocalPosition(), Vector3(3, -3, 0));
}

TEST_F(TweenTiming, ScaleAndAlphaReachTheirEndsAndAlphaKeepsTheColour) {
    Transform& panel = NewTransform("Panel");
    panel.SetLocalScale(Vector3(0));
    // The fade starts from the alpha the getter returns, 0.
    Color color{0.2f, 0.4f, 0.6f, 0};
    tweens.Scale(panel, Vector3(1), 0.5f).SetEase(Ease::OutBack);
    tweens
        .Alpha(
            &panel, [&] { return color; }, [&](const Color& c) { color = c; }, 1, 0.5f)
        .SetEase(Ease::Linear);
    float largest = 0;
    for (int frame = 1; frame <= 5; ++frame) {
        world.Tick();
        // The overshoot is gone by the last frame, so the peak is collected on the way: frame 3,
        // at t = 0.6, is near 1.10.
        largest = std::max(largest, panel.LocalScale().x);
        // Frames 3 to 5 write the whole colour through the setter. The 0.9 survives only if the
        // tween reads the current colour for each write instead of one kept from the start.
        if (frame == 2) color.r = 0.9f;  // another writer changes the colour mid-fade
    }
    EXPECT_GT(largest, 1.05f);  // back-out: past full size, then settles
    EXPECT_EQ(panel.LocalScale(), Vector3(1));
    EXPECT_EQ(color, (Color{0.9f, 0.4f, 0.6f, 1}));
}

}  // namespace
}  // namespace Engine::Testing
