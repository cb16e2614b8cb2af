/*
 * Exercises coroutines hosted by a component: when they resume, what they wait for and what ends
 * them. The small routines below write their progress into variables owned by the test, so each
 * test starts one, ticks the world and reads how far it came. A frame lasts 0.1 s here, which
 * turns tick counts into seconds for the timed waits.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using namespace EngineTest;

namespace {

struct Host : Script<Host> {};

// Records the frame number before each wait, so the size of the list is the number of times the
// loop body ran. The references live on in the suspended routine, and what they refer to must
// outlast its last resumption.
Routine Steps(std::vector<long long>& frames, World& world, int count) {
    for (int i = 0; i < count; ++i) {
        frames.push_back(world.time().FrameCount());
        co_await NextFrame{};
    }
}

Routine AfterScaled(bool& done, float seconds) {
    co_await WaitSeconds{seconds};
    done = true;
}

Routine AfterReal(bool& done, float seconds) {
    co_await WaitRealtime{seconds};
    done = true;
}

// The value tells how far it got: 1 is set inside StartRoutine, 2 only after a resumption, just
// before the throw.
Routine Throws(int& reached) {
    reached = 1;
    co_await NextFrame{};
    reached = 2;
    throw IndexError("index 3 is out of range [0, 3)");
}

struct Routines : ::testing::Test {
    World world{TestSupport::QuietWorld({.frameTime = 0.1})};
    GameObject& object = world.CreateObject("host");
    Host& host = object.AddComponent<Host>();
};

}  // namespace

TEST_F(Routines, RunAtOnceThenOncePerFrame) {
    std::vector<long long> frames;
    host.StartRoutine(Steps(frames, world, 3));
    EXPECT_EQ(frames, (std::vector<long long>{0}));  // the first stretch runs inside StartRoutine
    world.Tick(5);
    // The third wait resumes in frame 3 and finds the loop finished, so the remaining ticks add
    // nothing.
    EXPECT_EQ(frames, (std::vector<long long>{0, 1, 2}));
}

TEST_F(Routines, ScaledWaitsHoldAtTimeScaleZeroAndRealWaitsDoNot) {
    bool scaled = false, real = false;
    host.StartRoutine(AfterScaled(scaled, 0.25f));
    host.StartRoutine(AfterReal(real, 0.25f));
    world.time().SetTimeScale(0);
    world.Tick(10);  // one real second
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    world.time().SetTimeScale(1);
    // Two ticks give 0.2 s, short of 0.25; the third gives 0.3 and releases the wait. Time passed
    // at scale zero counted for nothing.
    world.Tick(2);
    EXPECT_FALSE(scaled);  // 0.2 s of game time so far
    world.Tick(1);
    EXPECT_TRUE(scaled);
}

TEST_F(Routines, StopByHandleStopAllAndDeactivation) {
    std::vector<long long> a, b, c;
    RoutineId first = host.StartRoutine(Steps(a, world, 100));
    host.StartRoutine(Steps(b, world, 100));
    world.Tick();
    host.StopRoutine(first);
    world.Tick();
    // Each list gets one entry at the start and one per tick while running: a was stopped after
    // one tick, b ran for two.
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 3u);
    host.StopAllRoutines();
    world.Tick();
    EXPECT_EQ(b.size(), 3u);

    host.StartRoutine(Steps(c, world, 100));
    object.SetActive(false);
    object.SetActive(true);
    world.Tick(3);
    EXPECT_EQ(c.size(), 1u);  // deactivation stopped it for good
}

TEST_F(Routines, DisablingTheHostDoesNotStopItsRoutines) {
    std::vector<long long> frames;
    host.StartRoutine(Steps(frames, world, 100));
    host.SetEnabled(false);
    world.Tick(2);
    // One entry from the start and two from the ticks; only deactivating the object ends routines,
    // not disabling the component.
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(Routines, StopWhenTheHostIsDestroyed) {
    std::vector<long long> frames;
    host.StartRoutine(Steps(frames, world, 100));
    world.Destroy(object);
    world.Tick(3);
    EXPECT_EQ(frames.size(), 2u);  // resumed in the frame of the request, not after
}

TEST_F(Routines, AnErrorEndsTheRoutineAndIsLogged) {
    int reached = 0;
    host.StartRoutine(Throws(reached));
    // The exception must not escape Tick. It becomes one log entry naming the error type and the
    // host object, and later ticks do not repeat it.
    world.Tick(3);
    EXPECT_EQ(reached, 2);
    EXPECT_EQ(world.log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(world.log().Contains("IndexError", LogLevel::Error));
    EXPECT_TRUE(world.log().Contains("'host'", LogLevel::Error));
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    std::vector<long long> frames;
    object.SetActive(false);
    // The returned id tests false, and the empty list shows that not even the first stretch ran.
    EXPECT_FALSE(host.StartRoutine(Steps(frames, world, 3)));
    EXPECT_TRUE(frames.empty());
    EXPECT_TRUE(world.log().Contains("inactive", LogLevel::Error));
}
