// The dunk at the end of a won level, in the real game run headless in this process with scripted
// taps: a player who taps just before the hoop, or after it, gets the same dunk as one who does
// not (the runner rises to the rim and comes down again), and the level is won with the same balls.
// Taps stop counting at the hoop; a jump still in the air at the ring is taken over by the dunk.
// A tap there used to lift the runner and the dunk then started from wherever the jump had taken
// it: standing on the rim, or high above it and out of the end shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "GameInProcess.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/gameplay/HoopRingController.h"

using namespace Engine;

namespace {

constexpr int kDunkFrames = 72;       // the "dunk" clip's 1.2 s
constexpr float kSameHeight = 0.05f;  // metres: the same dunk, give or take a frame's step

// The runner's hips over the ring's base during the dunk, and how the level ended.
struct Dunk {
    bool hoopReached = false;
    int liftsAfterTheHoop = 0;  // frames after the hoop in which the hips were pushed upwards
    int posesAfterTheHoop = 0;  // and in which the body took up its jump pose
    bool ringReached = false;
    bool won = false;
    int balls = -1;
    float highest = -1e9f;     // the highest the hips rose over the ring during the clip
    float atTheEnd = 0;        // where they were when the clip ended
    std::string poseAtTheTop;  // the body's animator state at the highest point
};

Dunk Play(int level, const std::string& taps, long long frames) {
    E2E::ScratchFolder folder("dunk-taps");
    std::filesystem::create_directories(folder.path);
    std::filesystem::path script = folder.path / "taps.txt";
    std::ofstream(script) << taps;
    RunOptions options = E2E::HeadlessAt(level, frames);
    options.inputFile = script.string();
    E2E::GameInProcess game(options, "dunk");
    World& world = game.world();
    Dunk seen;
    int framesInDunk = -1;
    auto* hoopReached = world.FindAsset<Signal>("onHoopReached");
    auto* ringReached = world.FindAsset<Signal>("onEndLevelReached");
    auto* levelWon = world.FindAsset<Signal>("OnLevelWin");
    auto* balls = world.FindAsset<SharedInt>("collectedItemsCount");
    EXPECT_TRUE(hoopReached && ringReached && levelWon && balls);
    if (!hoopReached || !ringReached || !levelWon || !balls) return seen;
    ListenerId hoopId = hoopReached->AddListener([&] { seen.hoopReached = true; });
    ListenerId ringId = ringReached->AddListener([&] { seen.ringReached = true; });
    ListenerId wonId = levelWon->AddListener([&] {
        seen.won = true;
        seen.balls = balls->Value();
    });
    float lastRise = 0;  // the hips' vertical velocity a frame earlier
    std::string lastPose;
    game.shell.stopWhen = [&] {
        GameObject* hips = world.FindWithTag("Player");
        if (!seen.hoopReached || !hips) return false;
        std::string pose = hips->transform().Find("Body")->gameObject().GetComponent<Animator>()->CurrentState();
        if (!seen.ringReached) {
            float rise = hips->GetComponent<Rigidbody>()->Velocity().y;
            if (!lastPose.empty()) {                                        // from the second frame after the hoop on
                seen.liftsAfterTheHoop += rise > 1 && rise > lastRise + 1;  // a landing only stops the fall
                seen.posesAfterTheHoop += pose == "Jump" && lastPose != "Jump";
            }
            lastRise = rise;
            lastPose = pose;
            return false;
        }
        auto* ring = world.FindObjectOfType<HoopRingController>();
        if (!ring) return false;
        float height = hips->transform().Position().y - ring->transform().Position().y;
        if (height > seen.highest) {
            seen.highest = height;
            seen.poseAtTheTop = pose;
        }
        seen.atTheEnd = height;
        return ++framesInDunk >= kDunkFrames;
    };
    game.shell.Run();
    hoopReached->RemoveListener(hoopId);
    ringReached->RemoveListener(ringId);
    levelWon->RemoveListener(wonId);
    return seen;
}

struct Case {
    const char* what;
    std::string goalTaps;  // added to the taps that win the level
};

void ExpectTheSameDunk(int level, const std::string& winningTaps, long long frames, const std::vector<Case>& cases) {
    Dunk plain = Play(level, winningTaps, frames);
    ASSERT_TRUE(plain.ringReached && plain.won) << "the winning taps win level " << level;
    std::printf("level %d without taps at the goal: hips up to %.3f m over the ring (%s), %.3f m at the clip's end\n",
                level, plain.highest, plain.poseAtTheTop.c_str(), plain.atTheEnd);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + std::to_string(level) + ", " + c.what);
        Dunk tapped = Play(level, winningTaps + c.goalTaps, frames);
        std::printf("level %d, %s: hips up to %.3f m (%s), %.3f m at the clip's end\n", level, c.what, tapped.highest,
                    tapped.poseAtTheTop.c_str(), tapped.atTheEnd);
        ASSERT_TRUE(tapped.ringReached);
        EXPECT_TRUE(tapped.won);
        EXPECT_EQ(tapped.balls, plain.balls);
        EXPECT_EQ(tapped.liftsAfterTheHoop, 0) << "taps stop counting once the run is decided at the hoop";
        EXPECT_EQ(tapped.posesAfterTheHoop, 0) << "nor change the runner's pose";
        EXPECT_NEAR(tapped.highest, plain.highest, kSameHeight) << "the dunk rises to the rim, no higher";
        EXPECT_NEAR(tapped.atTheEnd, plain.atTheEnd, kSameHeight) << "and comes down where it does without taps";
        EXPECT_EQ(tapped.poseAtTheTop, plain.poseAtTheTop) << "hanging on the rim as without taps";
    }
}

}  // namespace

// Level 1 (hoop reached at frame 1019 with these taps, the ring at 1074).
TEST(Dunk, TapsJustBeforeOrAfterTheHoopOfLevelOneLeaveTheDunkAsItIs) {
    ExpectTheSameDunk(1, "325f tap 50% 40%\n612f tap 50% 40%\n", 1400,
                      {{"a tap 19 frames before the hoop", "1000f tap 50% 50%\n"},
                       {"a double tap just before the hoop", "1005f tap 50% 50%\n1012f tap 50% 50%\n"},
                       {"a tap after the hoop", "1025f tap 50% 50%\n"},
                       {"four taps after the hoop",
                        "1025f tap 50% 50%\n1035f tap 50% 50%\n1045f tap 50% 50%\n"
                        "1060f tap 50% 50%\n"}});
}

// Level 3 with autoplay's own taps (hoop at frame 1437).
TEST(Dunk, ADoubleTapAfterTheHoopOfLevelThreeLeavesTheDunkAsItIs) {
    ExpectTheSameDunk(3,
                      "334f tap 270 480\n557f tap 270 480\n851f tap 270 480\n"
                      "1044f tap 270 480\n",
                      1800, {{"a double tap after the hoop", "1443f tap 50% 50%\n1453f tap 50% 50%\n"}});
}
