// Four-way swipes from scripted drags on the engine's input: thresholds, ties, the reference
// point that moves after each swipe, judging on release, and an unassigned signal.
#include "game/gameplay/InputHelper.h"
#include "game/gameplay/SwipeDetector.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace GameplayTest;

namespace {

struct Drag {
    Vector2 from, to;
    int frames;  // the drag's length in frames (the finger lifts at its end)
};

class SwipeDetectorTest : public GameplayWorld {
protected:
    // Plays `drag` from frame 2 and returns the swipes raised, and at which frames.
    std::vector<std::pair<long long, Vector2>> Play(const Drag& drag, bool afterRelease, bool assigned = true) {
        ScriptedInput script;
        script.Drag(ScriptTime::Frames(2), drag.from, drag.to, ScriptTime::Frames(drag.frames));
        ScriptInput(std::move(script));
        detector = &world.CreateObject("Swipes").AddComponent<SwipeDetector>();
        detector->detectSwipeAfterRelease = afterRelease;
        if (assigned) detector->onSwipe = &onSwipe;
        std::vector<std::pair<long long, Vector2>> raised;
        ListenerId listening =
            onSwipe.AddListener([&](Vector2 d) { raised.emplace_back(world.time().FrameCount(), d); });
        world.Tick(drag.frames + 6);
        onSwipe.RemoveListener(listening);
        return raised;
    }
    Vector2Signal& onSwipe = NewAsset<Vector2Signal>();
    SwipeDetector* detector = nullptr;
};

TEST_F(SwipeDetectorTest, ADragRaisesTheDirectionOfItsLargerAxisOnceItPassesTheThreshold) {
    struct Case {
        const char* name;
        Drag drag;
        std::vector<Vector2> expected;
    } cases[] = {
        {"up", {{100, 100}, {110, 125}, 5}, {{0, 1}}},
        {"down", {{100, 100}, {95, 60}, 5}, {{0, -1}}},
        {"right", {{100, 100}, {140, 90}, 5}, {{1, 0}}},
        {"left", {{100, 100}, {70, 100}, 3}, {{-1, 0}}},
        {"exactly the threshold", {{100, 100}, {100, 120}, 4}, {}},
        {"a perfect diagonal", {{100, 100}, {160, 160}, 6}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.UnloadScene();
        world.Tick();
        auto raised = Play(c.drag, false);
        ASSERT_EQ(raised.size(), c.expected.size());
        for (size_t i = 0; i < raised.size(); ++i) EXPECT_EQ(raised[i].second, c.expected[i]);
    }
}

TEST_F(SwipeDetectorTest, WhileDraggingTheSwipeComesDuringTheDragAndAfterReleaseOnlyOnLifting) {
    // 50 up and 20 right over 10 frames: the 5 px steps pass 20 px at the fifth movement.
    Drag drag{{100, 100}, {120, 150}, 10};
    auto during = Play(drag, false);
    ASSERT_EQ(during.size(), 2u);      // 25 px, then another 25 px by the lift
    long long lift = 2 + drag.frames;  // the frame whose touch ends
    EXPECT_LT(during[0].first, lift);
    world.UnloadScene();
    world.Tick();
    auto released = Play(drag, true);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].second, Vector2(0, 1));
    EXPECT_GE(released[0].first, lift);
}

TEST_F(SwipeDetectorTest, ASlowLongDragRaisesAgainEveryThresholdsWorth) {
    // 65 px up in 1 px steps: swipes after 21, 42 and 63 px.
    auto raised = Play({{200, 100}, {200, 165}, 65}, false);
    ASSERT_EQ(raised.size(), 3u);
    for (auto& r : raised) EXPECT_EQ(r.second, Vector2(0, 1));
    EXPECT_EQ(raised[1].first - raised[0].first, 21);
    EXPECT_EQ(raised[2].first - raised[1].first, 21);
}

TEST_F(SwipeDetectorTest, WithoutASignalSwipesAreStillDetectedAndTheReferencePointMoves) {
    auto raised = Play({{100, 100}, {100, 130}, 3}, false, false);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(detector->fingerUpPos, Vector2(100, 130));
}

TEST_F(SwipeDetectorTest, InputHelperCopiesThisFramesTouchesInOrder) {
    ScriptedInput script;
    script.Hold(ScriptTime::Frames(1), Vector2(10, 20), ScriptTime::Frames(5))
        .Hold(ScriptTime::Frames(1), Vector2(30, 40), ScriptTime::Frames(5));
    ScriptInput(std::move(script));
    world.Tick(2);
    std::vector<Engine::Touch> touches(3);  // a reused buffer: its stale entries go
    InputHelper::GetTouches(world, touches);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].position, Vector2(10, 20));
    EXPECT_EQ(touches[1].position, Vector2(30, 40));
}

}  // namespace
