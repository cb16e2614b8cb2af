/*
 * Drives PointerTracker directly, without a world or SDL. BeginFrame opens a frame, then Press,
 * Move, Release and CancelAll change it by the caller's own pointer key, and Touches shows the
 * result at once. An ended touch stays listed until the next BeginFrame drops it, which is what
 * limits the calls a key can take within one frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/input/detail/PointerTracker.h"

using namespace Engine;

TEST(PointerTracker, GivesPhasesAndDeltasFrameByFrame) {
    PointerTracker p;
    p.BeginFrame();
    p.Press(7, {10, 20});
    ASSERT_EQ(p.Touches().size(), 1u);
    EXPECT_EQ(p.Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(p.Touches()[0].deltaPosition, Vector2(0));

    p.BeginFrame();
    EXPECT_EQ(p.Touches()[0].phase, TouchPhase::Stationary);
    p.Move(7, {13, 24});
    p.Move(7, {15, 30});  // two moves in one frame add up
    EXPECT_EQ(p.Touches()[0].phase, TouchPhase::Moved);
    // Measured from where the frame began: 15 - 10 and 30 - 20, whatever the stops between.
    EXPECT_EQ(p.Touches()[0].deltaPosition, Vector2(5, 10));

    p.BeginFrame();
    p.Move(7, {15, 30});  // reported where it already was: still
    EXPECT_EQ(p.Touches()[0].phase, TouchPhase::Stationary);
    p.Release(7, {16, 30});
    EXPECT_EQ(p.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(p.Touches()[0].deltaPosition, Vector2(1, 0));

    p.BeginFrame();
    EXPECT_TRUE(p.Touches().empty());
}

TEST(PointerTracker, GivesTheSmallestFreeFingerIdAndKeepsTheDeviceOrder) {
    PointerTracker p;
    p.BeginFrame();
    p.Press(100, {0, 0});
    p.Press(200, {1, 1});
    p.BeginFrame();
    p.Release(100, {0, 0});
    p.BeginFrame();
    p.Press(300, {2, 2});  // takes id 0, which 100 gave back, and comes after 200
    ASSERT_EQ(p.Touches().size(), 2u);
    EXPECT_EQ(p.Touches()[0].fingerId, 1);
    // The list follows the order of pressing, not the ids, so index and finger id can differ.
    EXPECT_EQ(p.Touches()[1].fingerId, 0);
    EXPECT_EQ(p.Touches()[1].position, Vector2(2, 2));
}

TEST(PointerTracker, RefusesWhatCannotLandInThisFrame) {
    PointerTracker p;
    p.BeginFrame();
    p.Press(1, {0, 0});
    // A touch has one phase per frame, so a press and its release need separate frames. Callers
    // ask first, because Release throws.
    EXPECT_FALSE(p.CanRelease(1));
    EXPECT_FALSE(p.CanPress(1));
    EXPECT_THROW(p.Release(1, {0, 0}), InvalidOperationError);
    p.BeginFrame();
    p.Release(1, {0, 0});
    EXPECT_FALSE(p.CanPress(1)) << "the key still has its ended touch in this frame";
    p.Move(99, {5, 5});  // an unknown pointer (a mouse moving unpressed) is ignored
    EXPECT_EQ(p.Touches().size(), 1u);
}

TEST(PointerTracker, CancelEndsEveryPointerThatIsDown) {
    PointerTracker p;
    p.BeginFrame();
    p.Press(1, {0, 0});
    p.Press(2, {0, 0});
    p.BeginFrame();
    p.Release(1, {0, 0});
    p.CancelAll();
    // Already ended in this frame, so cancelling leaves its phase alone.
    EXPECT_EQ(p.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(p.Touches()[1].phase, TouchPhase::Canceled);
    EXPECT_FALSE(p.IsDown(2));
}
