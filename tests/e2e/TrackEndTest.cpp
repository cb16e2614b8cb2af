// The end of every level's road, in the real game run headless in this process: the runner's root
// (the object its TrackFollow carries) moves smoothly up to where the track ends and stops there,
// facing the way it ran. A frame in which it leaps, or turns to face another way, is what a player
// sees as the runner jumping sideways at the goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameInProcess.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/track/PlayerController.h"
#include "game/track/TrackFollow.h"

using namespace Engine;

namespace {

constexpr int kLevels = 10;
constexpr long long kFrameLimit = 9000;  // the longest level with the introduction, and room to spare
constexpr int kFramesAtTheEnd = 30;      // watched after the follower has reached its end

// What the runner's root did in its last frames on the road and after.
struct EndOfRoad {
    bool reached = false;
    float longestStep = 0;  // metres in one frame, from 0.5 s before the end on
    float stepAllowed = 0;  // the run speed's frame, with a little slack
    float largestTurn = 0;  // degrees in one frame, from 0.5 s before the end on
    float endDistance = 0;  // TrackFollow's distance where it stopped
    float maxDistance = 0;
};

EndOfRoad PlayToTheEnd(int level) {
    RunOptions options = E2E::HeadlessAt(level, kFrameLimit);
    options.autoplay = true;
    E2E::GameInProcess game(options, "trackend");
    World& world = game.world();
    EndOfRoad seen;
    Vector3 lastPosition(0);
    Quaternion lastRotation = Math::Identity();
    bool watching = false;
    int framesAfter = 0;
    game.shell.stopWhen = [&] {
        auto* follow = world.FindObjectOfType<Tarvex::TrackBuilder::TrackFollow>();
        auto* runner = world.FindObjectOfType<PlayerController>();
        if (!follow || !runner || !runner->IsActiveAndEnabled()) return false;
        const Transform& root = follow->transform();
        float frameStep = runner->Speed * static_cast<float>(options.frameTime);
        bool nearTheEnd = follow->MaxDistance() - follow->Distance() < runner->Speed * 0.5f;
        if (watching) {
            seen.longestStep = std::max(seen.longestStep, Math::Distance(root.Position(), lastPosition));
            seen.largestTurn = std::max(seen.largestTurn, Math::Angle(root.Rotation(), lastRotation));
        }
        watching = watching || nearTheEnd;
        seen.stepAllowed = frameStep * 1.05f + 1e-4f;
        lastPosition = root.Position();
        lastRotation = root.Rotation();
        if (follow->Distance() >= follow->MaxDistance()) {
            seen.reached = true;
            seen.endDistance = follow->Distance();
            seen.maxDistance = follow->MaxDistance();
            ++framesAfter;
        }
        return framesAfter > kFramesAtTheEnd;
    };
    game.shell.Run();
    return seen;
}

}  // namespace

TEST(TrackEnd, TheRunnerRunsSmoothlyIntoTheEndOfEveryLevelsRoadAndStaysFacingItsWay) {
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EndOfRoad seen = PlayToTheEnd(level);
        ASSERT_TRUE(seen.reached) << "autoplay runs every level to the end of its road";
        std::printf("level %d: longest step %.4f m (a frame at run speed: %.4f m), largest turn %.2f degrees\n", level,
                    seen.longestStep, seen.stepAllowed, seen.largestTurn);
        EXPECT_LE(seen.longestStep, seen.stepAllowed) << "no leap in the last half second or after";
        EXPECT_LT(seen.largestTurn, 2.0f) << "no sudden turn at the end";
        EXPECT_EQ(seen.endDistance, seen.maxDistance);
    }
}
