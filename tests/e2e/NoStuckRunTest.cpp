// Runs that players found stuck or leaking, played again through the real executable from the
// scripts and recordings that showed them (tests/e2e/repro/): each must now end, pause or stay
// untouched as a player expects. And the runner's safety net, in the game run in this process.
#include <algorithm>
#include <cmath>
#include <string>

#include "GameInProcess.h"
#include "GameRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"
#include "engine/physics/Rigidbody.h"
#include "game/track/TrackFollow.h"

using namespace E2E;

namespace {

std::string Repro(const std::string& name) { return std::string(DD_SOURCE_DIR) + "/tests/e2e/repro/" + name; }

// The frames of the signals of `id` from frame `from` up to frame `to`.
std::vector<long long> FramesOf(const RunResult& run, const std::string& id, long long from = 0,
                                long long to = 1LL << 60) {
    std::vector<long long> frames;
    for (auto& s : run.Signals(id)) {
        long long frame = s["frame"];
        if (frame >= from && frame <= to) frames.push_back(frame);
    }
    return frames;
}

}  // namespace

// After a late second jump the runner reached the far side of a gap with its feet just above the
// gap's volume and below the road, was carried edge on into the road and sank through it: nothing
// ever ended the level. (Physics now lifts such a runner onto the road, ColliderTest has the case;
// and the upright runner of this build takes another path through these taps.) The run must end.
TEST(StuckRuns, TheRunWhoseRunnerSankThroughTheRoadEndsInTime) {
    auto dir = Scratch("sank");
    RunResult run = Play(dir, "--level 7 --input " + Repro("level7-falls-through-road.taps") + " --seconds 80");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto outcomes = FramesOf(run, kLevelFailed);
    auto wins = FramesOf(run, kLevelWon);
    outcomes.insert(outcomes.end(), wins.begin(), wins.end());
    ASSERT_FALSE(outcomes.empty()) << "the level ends";
    EXPECT_LT(*std::min_element(outcomes.begin(), outcomes.end()), 2400) << "within the level's time";
    EXPECT_TRUE(FramesOf(run, "onRunnerLost").empty()) << "the road carried the runner, not the safety net";
    std::filesystem::remove_all(dir);
}

// The same taps with the runner's follower pitched with the road, as when they were recorded: the
// runner comes to the far side of the gap low at frame 1040 and must be lifted onto the road.
TEST(StuckRuns, TheRunnerWhoReachesTheFarSideOfAGapLowIsLiftedOntoTheRoad) {
    RunOptions options = HeadlessAt(7, 2400);
    options.inputFile = Repro("level7-falls-through-road.taps");
    GameInProcess game(options, "lifted");
    Engine::World& world = game.world();
    long long landedAt = -1, endedAt = -1;
    world.FindAsset<Engine::SharedBool>("isGrounded")->AddChangeListener([&](bool grounded) {
        long long frame = world.time().FrameCount();
        if (grounded && frame > 1013 && landedAt < 0) landedAt = frame;
    });
    for (const char* outcome : {kLevelFailed, kLevelWon})
        world.FindAsset<Engine::Signal>(outcome)->AddListener([&] {
            if (endedAt < 0) endedAt = world.time().FrameCount();
        });
    game.shell.stopWhen = [&] {
        if (auto* follow = world.FindObjectOfType<Tarvex::TrackBuilder::TrackFollow>()) follow->Upright = false;
        return endedAt > 0;
    };
    game.shell.Run();
    EXPECT_GT(landedAt, 1013) << "it lands after the jump at frame 1013";
    EXPECT_LT(landedAt, 1080) << "on the far side of the gap";
    EXPECT_GT(endedAt, 0) << "and the level ends";
}

// Focus lost at frame 105, in the camera's introduction, and never given back: the run must wait
// in the pause menu, not start at frame 212 with nobody there and be lost.
TEST(StuckRuns, FocusLostInTheIntroductionPausesTheGameAsTheIntroductionEnds) {
    auto dir = Scratch("awayintro");
    RunResult run = Play(dir, "--replay " + Repro("level1-focus-lost-in-intro.rec"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    long long released = run.FirstFrame("introAnimationOver");
    ASSERT_GT(released, 105);
    auto opens = FramesOf(run, "onOpenPanel");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_LE(opens[0] - released, 1) << "the menu opens as soon as the pause button is there";
    EXPECT_TRUE(run.Signals(kLevelFailed).empty());
    EXPECT_TRUE(run.Signals(kLevelWon).empty());
    EXPECT_TRUE(FramesOf(run, "onClosePanel").empty()) << "still paused at the end of the recording";
    std::filesystem::remove_all(dir);
}

// Restart in the pause menu, then a tap on the pause (play) button while the iris closes, then a
// tap: the second tap jumped in the covered level. Nothing may reach the level until the reloaded
// level lets its runner go.
TEST(StuckRuns, NothingReachesTheLevelBetweenRestartAndTheReloadedLevelsStart) {
    auto dir = Scratch("restartleak");
    RunResult run = Play(dir, "--level 1 --input " + Repro("level1-restart-then-tap-jumps.taps") + " --seconds 9");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto restarts = FramesOf(run, "pauseReload");
    ASSERT_EQ(restarts.size(), 1u);
    auto starts = FramesOf(run, "introAnimationOver", restarts[0]);
    ASSERT_EQ(starts.size(), 1u) << "the reloaded level's runner is let go";
    EXPECT_EQ(FramesOf(run, "onJumpRequested", restarts[0], starts[0]), std::vector<long long>{});
    EXPECT_EQ(FramesOf(run, "onSwipe", restarts[0], starts[0]), std::vector<long long>{});
    std::filesystem::remove_all(dir);
}

// A runner pushed under the road, where no gap volume is: the safety net fails the level once, as
// a gap does (the same fail, the same lose screen and reload, the same analytics event).
TEST(StuckRuns, ARunnerUnderTheRoadFailsTheLevelAsAtAGap) {
    RunOptions options = HeadlessAt(1, 900);
    GameInProcess game(options, "safetynet");
    Engine::World& world = game.world();
    int lost = 0, gaps = 0, fails = 0, wins = 0;
    world.FindAsset<Engine::Signal>("onRunnerLost")->AddListener([&] { ++lost; });
    world.FindAsset<Engine::Signal>("onGapEnter")->AddListener([&] { ++gaps; });
    world.FindAsset<Engine::Signal>(kLevelFailed)->AddListener([&] { ++fails; });
    world.FindAsset<Engine::Signal>(kLevelWon)->AddListener([&] { ++wins; });
    long long released = -1;
    world.FindAsset<Engine::Signal>("introAnimationOver")->AddListener([&] {
        if (released < 0) released = world.time().FrameCount();
    });
    game.shell.stopWhen = [&] {
        if (released > 0 && world.time().FrameCount() == released + 20)
            for (auto* body : world.FindObjectsOfType<Engine::Rigidbody>())
                if (body->gameObject().Name() == "hips")
                    body->transform().SetPosition(body->transform().Position() - Engine::Vector3(0, 3, 0));
        return false;
    };
    game.shell.Run();
    ASSERT_GT(released, 0);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(gaps, 1) << "the gap's own signal";
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_TRUE(world.log().Contains("left the road unseen", Engine::LogLevel::Warning));
}

// The runner's body (the hips, which physics lifts and drops) stays over the point of the road its
// follower is at, on every level, up to the hoop (where the dunk takes it over): on level 9 it had
// drifted 5 m off its track by the goal, missed the ring and the run never ended.
TEST(StuckRuns, TheRunnersBodyStaysOverItsFollowerOnEveryLevel) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        RunOptions options = HeadlessAt(level, 9000);
        options.autoplay = true;
        GameInProcess game(options, "overtrack");
        Engine::World& world = game.world();
        bool atHoop = false;
        world.FindAsset<Engine::Signal>("onHoopReached")->AddListener([&] { atHoop = true; });
        float farthest = 0;
        game.shell.stopWhen = [&] {
            auto* follow = world.FindObjectOfType<Tarvex::TrackBuilder::TrackFollow>();
            if (!follow) return false;
            for (auto* body : world.FindObjectsOfType<Engine::Rigidbody>()) {
                if (body->gameObject().Name() != "hips") continue;
                Engine::Vector3 offset = body->transform().Position() - follow->transform().Position();
                farthest = std::max(farthest, std::hypot(offset.x, offset.z));
            }
            return atHoop;
        };
        game.shell.Run();
        EXPECT_TRUE(atHoop);
        EXPECT_LT(farthest, 0.01f) << "metres between the body and its follower, across the ground";
    }
}
