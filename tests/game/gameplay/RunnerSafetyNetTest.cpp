// The runner's safety net: a runner below the road or off it for too long fails the level as a
// gap does, once, and only while the net is armed.
#include "engine/data/SharedVariable.h"
#include "game/gameplay/RunnerSafetyNet.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace GameplayTest;

namespace {

// Each test moves the ground sensor and sets the shared ground flag by hand, and the net judges
// both once the world ticks. Both signals are recorded by frame, so a test can tell how often and
// when the net fired.
class SafetyNet : public GameplayWorld {
protected:
    SafetyNet() {
        net.feet = Handle<Transform>(feet.transform());
        Set(net, "isGrounded", AssetRef<SharedBool>(&grounded));
        Set(net, "onRunnerLost", AssetRef<Signal>(&lost));
        Set(net, "onGapEnter", AssetRef<Signal>(&gap));
        net.maxDepth = 2;
        net.maxAirTime = 1;
        grounded.SetValue(true);
    }
    GameObject& runner = CreateAt("Player", {0, 3, 0});  // on the road's centre line, 3 m up
    GameObject& feet = CreateAt("GroundSensor", {0, 3, 0}, &runner.transform());
    RunnerSafetyNet& net = runner.AddComponent<RunnerSafetyNet>();
    SharedBool& grounded = NewAsset<SharedBool>();
    Signal& lost = NewAsset<Signal>();
    Signal& gap = NewAsset<Signal>();
    Raises lostRaises{world, lost};
    Raises gapRaises{world, gap};
};

}  // namespace

TEST_F(SafetyNet, ARunnerBelowTheRoadOrOffItTooLongFailsAsAtAGapOnce) {
    struct Case {
        const char* what;
        float feetBelow;  // metres below the road
        bool airborne;
        int frames;  // of 0.02 s
        bool caught;
    };
    // At 0.02 s a frame, 45 frames are 0.9 s, inside the 1 s limit, and 55 are 1.1 s, past it.
    // Depth needs no waiting: 2.1 m against the limit of 2 is caught in a single frame, on the
    // ground or not, while 1.9 m is left alone for all 20 frames.
    const Case cases[] = {
        {"on the road", 0, false, 200, false},           {"a jump of 0.9 s", -1.5f, true, 45, false},
        {"in the air for 1.1 s", -1.5f, true, 55, true}, {"1.9 m below the road, on something", 1.9f, false, 20, false},
        {"2.1 m below the road", 2.1f, false, 1, true},  {"2.1 m below the road and falling", 2.1f, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lostRaises.frames.clear();
        gapRaises.frames.clear();
        feet.transform().SetLocalPosition({0, -c.feetBelow, 0});
        grounded.SetValue(!c.airborne);
        net.Arm();
        world.Tick(c.frames);
        EXPECT_EQ(lostRaises.Count(), c.caught ? 1 : 0);
        EXPECT_EQ(gapRaises.frames, lostRaises.frames) << "the level fails as at a gap, in the same frame";
        EXPECT_EQ(net.IsArmed(), !c.caught);
        // Catching has already disarmed the net, but a case that was not caught is still armed
        // here. Without this call the 0.9 s jump would run on for 100 more frames, pass 1 s and be
        // caught.
        net.Disarm();
        world.Tick(100);
        EXPECT_EQ(lostRaises.Count(), c.caught ? 1 : 0) << "once, though the runner is still where it was";
        if (c.caught) { EXPECT_TRUE(world.log().Contains("left the road unseen", LogLevel::Warning)); }
        grounded.SetValue(true);
        feet.transform().SetLocalPosition({0, 0, 0});
    }
}

TEST_F(SafetyNet, ADisarmedNetOrAPausedGameCatchesNothing) {
    feet.transform().SetLocalPosition({0, 1, 0});
    grounded.SetValue(false);
    world.Tick(200);
    EXPECT_EQ(lostRaises.Count(), 0) << "never armed: before the runner is let go";
    net.Arm();
    net.Disarm();
    world.Tick(200);
    EXPECT_EQ(lostRaises.Count(), 0) << "disarmed: the dunk leaves the road on purpose";
    net.Arm();
    world.time().SetTimeScale(0);
    world.Tick(200);
    EXPECT_EQ(lostRaises.Count(), 0) << "the pause stops the air time";
    world.time().SetTimeScale(1);
    // The net stayed armed through the pause, and 60 frames of 0.02 s are 1.2 s in the air, past
    // the limit of 1.
    world.Tick(60);
    EXPECT_EQ(lostRaises.Count(), 1);
}
