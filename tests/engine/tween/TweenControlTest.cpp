// Stopping tweens: kill all, kill and complete by target, destroyed targets, errors in tween code.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "tests/engine/tween/TweenWorld.h"

namespace Engine::Testing {
namespace {

// One Tick moves tweens on by 0.1 s: in the first test three of them bring a linear slide of one
// second to 0.3. The frame counts in these tests rest on that step.
class TweenControl : public TweenWorld {};

TEST_F(TweenControl, KillAllStopsTweensWhereTheyAreAndCancelsPendingDelayedCalls) {
    Transform& bar = NewTransform();
    int completions = 0;
    tweens.MoveX(bar, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    // Runs on another clock than the call below it, so KillAll is shown to cancel delayed calls on
    // both.
    tweens.DelayedCall(0.5f, [&] { ++completions; }).SetClock(TweenClock::Real);
    tweens.DelayedCall(2, [&] { ++completions; });
    world.Tick(3);
    tweens.KillAll();
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // Runs well past the longest delay of 2 s, so a call that survived would have fired and been
    // counted.
    world.Tick(30);
    EXPECT_NEAR(bar.LocalPosition().x, 0.3f, 1e-5f);  // mid-slide
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenControl, KillAllFromACompletionStopsTheRestOfTheFrameButNotWhatItStartsAfter) {
    Transform& first = NewTransform("First");
    Transform& later = NewTransform("Later");
    Transform& next = NewTransform("Next");
    std::vector<std::string> completed;
    tweens.MoveX(first, 1, 0.1f).OnComplete([&] {
        completed.push_back("first");
        // Called while the frame's tweens are still being stepped. The two started below would
        // have ended in this same frame, whereas the one started on the next line comes after the
        // kill and has to live on.
        tweens.KillAll();
        tweens.MoveX(next, 1, 0.2f).SetEase(Ease::Linear).OnComplete([&] { completed.push_back("next"); });
    });
    // Tweens step in the order they were started, so this one has not moved yet when the first
    // one's completion kills it.
    tweens.MoveX(later, 1, 0.1f).OnComplete([&] { completed.push_back("later"); });
    tweens.DelayedCall(0.1f, [&] { completed.push_back("call"); });
    world.Tick();
    EXPECT_EQ(later.LocalPosition().x, 0.f);  // killed before its step in the same frame
    EXPECT_EQ(tweens.ActiveCount(), 1);
    world.Tick(2);
    EXPECT_EQ(next.LocalPosition().x, 1.f);
    EXPECT_EQ(completed, (std::vector<std::string>{"first", "next"}));
}

TEST_F(TweenControl, KillByTargetLeavesOtherTargetsRunning) {
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B");
    int completions = 0;
    tweens.MoveX(a, 1, 0.5f).OnComplete([&] { ++completions; });
    tweens.Scale(a, Vector3(2), 0.5f).OnComplete([&] { ++completions; });
    tweens.MoveX(b, 1, 0.5f).OnComplete([&] { ++completions; });
    world.Tick();
    // Counts the slide and the scaling, and stops both without running their completions; the
    // single completion at the end belongs to the other target.
    EXPECT_EQ(tweens.Kill(a), 2);
    EXPECT_EQ(tweens.Kill(a.gameObject()), 0);  // the object is not the transform's tweens' target
    world.Tick(10);
    EXPECT_EQ(b.LocalPosition().x, 1.f);
    EXPECT_LT(a.LocalPosition().x, 1.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenControl, CompleteByTargetJumpsToTheEndsAndRunsCompletionsInOrder) {
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B");
    std::vector<std::string> completed;
    // Only 0.2 s will have passed of its 1 s delay, so completing has to skip the rest of the wait
    // as well as the slide.
    tweens.MoveX(a, 5, 1).SetDelay(1).OnComplete([&] { completed.push_back("move"); });  // still waiting
    tweens.Scale(a, Vector3(3), 1).OnComplete([&] {
        completed.push_back("scale");
        tweens.MoveY(a, 2, 1);  // started by a completion: keeps running
    });
    tweens.MoveX(b, 1, 1).OnComplete([&] { completed.push_back("other"); });
    world.Tick(2);
    // The slide and the scaling count, but not the MoveY that the scaling's completion starts.
    // Completing a tween that is started on the way could go on without end if completions kept
    // starting new ones.
    EXPECT_EQ(tweens.Complete(a), 2);
    EXPECT_EQ(a.LocalPosition().x, 5.f);
    EXPECT_EQ(a.LocalScale(), Vector3(3));
    EXPECT_EQ(completed, (std::vector<std::string>{"move", "scale"}));
    // MoveY on the first target and the slide on the second, which completing by target left
    // alone.
    EXPECT_EQ(tweens.ActiveCount(), 2);
    EXPECT_EQ(tweens.Complete(a), 1);
    EXPECT_EQ(a.LocalPosition().y, 2.f);
    EXPECT_LT(b.LocalPosition().x, 1.f);
}

TEST_F(TweenControl, AShakeReturnsToRestWhenItEndsOrIsCompletedAndTheNextStartsFromThere) {
    const Vector3 rest(1, 2, 3);
    Transform& camera = NewTransform("Camera", rest);
    int completions = 0;
    tweens.Shake(camera, 1, Vector3(0.5f), 10, 90).OnComplete([&] { ++completions; });
    world.Tick(3);
    EXPECT_NE(camera.LocalPosition(), rest);
    // Killing would leave the camera wherever the shake had taken it, and a following shake would
    // then centre on that spot.
    EXPECT_EQ(tweens.Complete(camera), 1);  // what a new shake does to the one before it
    EXPECT_EQ(camera.LocalPosition(), rest);
    EXPECT_EQ(completions, 1);

    // The last argument turns fading off, so the swings keep their full strength up to the end.
    tweens.Shake(camera, 0.5f, Vector3(0.5f), 10, 90, false).SetEase(Ease::Linear);
    Vector3 farthest(0);
    // Four frames cover 0.4 s of the 0.5 s; the fifth, after the loop, ends the shake.
    for (int frame = 0; frame < 4; ++frame) {
        world.Tick();
        // Kept for each axis apart, because the strength limits every axis on its own and not the
        // length of the offset.
        farthest = glm::max(farthest, glm::abs(camera.LocalPosition() - rest));
    }
    EXPECT_GT(farthest.x + farthest.y + farthest.z, 0.f);
    EXPECT_LE(std::max({farthest.x, farthest.y, farthest.z}), 0.5f + 1e-5f);  // shaking around the rest
    world.Tick();
    // Exact, because the next shake takes the current position as its rest; any leftover would add
    // up from shake to shake.
    EXPECT_EQ(camera.LocalPosition(), rest);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// A component with one plain field, so that a getter and a setter can tween it while the tween
// still has a target the world can destroy.
class Holder : public Script<Holder> {
public:
    float value = 0;
};

TEST_F(TweenControl, ATweenWhoseTargetIsDestroyedIsDroppedSilently) {
    GameObject& doomed = world.CreateObject("Doomed");
    auto& holder = doomed.AddComponent<Holder>();
    int completions = 0;
    int writesAfterDestruction = 0;
    bool destroyed = false;
    tweens.Move(doomed.transform(), Vector3(1), 1).OnComplete([&] { ++completions; });
    tweens
        .Float(
            &holder, [&] { return holder.value; },
            [&](float v) {
                // The holder is gone once the flag is set, so a late call must not touch it.
                // Counting such calls turns them into a failed check.
                if (destroyed)
                    ++writesAfterDestruction;
                else
                    holder.value = v;
            },
            1, 1)
        .OnComplete([&] { ++completions; });
    // Naming the holder ties the call to its lifetime. It is due at 0.5 s, after the holder is
    // destroyed at the end of the third frame.
    tweens.DelayedCall(
        0.5f, [&] { ++completions; }, &holder);
    tweens.DelayedCall(0.5f, [&] { ++completions; });  // nobody's: runs
    world.Tick(2);
    world.Destroy(doomed);
    world.Tick();  // destruction happens at the end of this frame
    // Set only after the tick, because the object lives to the end of that frame and may still be
    // written during it.
    destroyed = true;
    world.Tick(20);
    EXPECT_EQ(writesAfterDestruction, 0);
    // The one completion is the delayed call without a target; the two tweens and the holder's
    // call were dropped.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);
}

TEST_F(TweenControl, ErrorsInTweenCodeAreContainedAndLoggedOnce) {
    Transform& panel = NewTransform("Panel");
    Transform& other = NewTransform("Other");
    int setterCalls = 0;
    bool otherCompleted = false;
    bool brokenCompleted = false;
    tweens.MoveX(panel, 1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    tweens
        .Float(
            &panel, [] { return 0.f; },
            [&](float) {
                // Counted before the throw, so a count of 1 after twelve frames shows that the
                // tween was dropped at its first error and not tried again every frame.
                ++setterCalls;
                throw std::runtime_error("bad setter");
            },
            1, 1)
        .OnComplete([&] { brokenCompleted = true; });
    tweens.MoveX(other, 1, 0.1f).OnComplete([&] { otherCompleted = true; });
    world.Tick(12);
    EXPECT_TRUE(otherCompleted);
    EXPECT_FALSE(brokenCompleted);
    EXPECT_EQ(setterCalls, 1);
    // The slide had already landed when its completion threw, so the error does not undo its
    // result.
    EXPECT_EQ(panel.LocalPosition().x, 1.f);
    // One from the completion and one from the setter.
    EXPECT_EQ(world.log().Count(LogLevel::Error), 2u);
    EXPECT_TRUE(world.log().Contains("'Panel' Engine::Transform.tween completion: boom", LogLevel::Error));
    EXPECT_TRUE(world.log().Contains("tween update: bad setter", LogLevel::Error));
}

TEST_F(TweenControl, ASetterMayCompleteOrKillItsOwnTween) {
    Transform& owner = NewTransform();
    float completing = 0;
    float killing = 0;
    int completions = 0;
    tweens
        .Float(
            &owner, [&] { return completing; },
            [&](float v) {
                completing = v;
                // Completing from 0.6 writes the final 1, which calls this setter again and so
                // Complete again. That inner call must neither recurse without end nor run the
                // completion twice.
                if (v > 0.5f) tweens.Complete(owner);  // also reached again by the final write
            },
            1, 1)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completions; });
    tweens
        .Float(
            nullptr, [&] { return killing; },
            [&](float v) {
                killing = v;
                // First true at 0.6, where the value stays because a kill writes no end value.
                // With a null target this tween cannot be reached by target, and its completion is
                // skipped, so the total is 1.
                if (v > 0.5f) tweens.KillAll();
            },
            1, 1)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completions; });
    world.Tick(20);
    EXPECT_EQ(completing, 1.f);
    EXPECT_NEAR(killing, 0.6f, 1e-5f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenControl, HandlesConfigureOnlyTheirOwnLiveTween) {
    Transform& bar = NewTransform();
    Tween first = tweens.MoveX(bar, 1, 0.1f);
    world.Tick();
    EXPECT_FALSE(first.IsActive());
    Tween second = tweens.MoveX(bar, 2, 1).SetEase(Ease::Linear);  // may reuse the first one's record
    // Each call in the chain has to do nothing and still return a handle to go on with. If one
    // reached the second tween, it would be delayed, get the failing completion or be killed.
    first.SetDelay(5).OnComplete([] { FAIL() << "an ended tween's handle reached another tween"; }).Kill();
    EXPECT_TRUE(second.IsActive());
    world.Tick(5);
    // The slide starts from the 1 the first tween reached, so half of its second gives 1 + 0.5 *
    // (2 - 1) = 1.5.
    EXPECT_NEAR(bar.LocalPosition().x, 1.5f, 1e-5f);
    second.Complete();
    EXPECT_EQ(bar.LocalPosition().x, 2.f);
    EXPECT_FALSE(second.IsActive());
    // A default handle belongs to no tween and may still be asked.
    EXPECT_FALSE(Tween().IsActive());
}

}  // namespace
}  // namespace Engine::Testing
