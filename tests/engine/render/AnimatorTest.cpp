/*
 * Checks an animator as a small state machine: triggers move it between states, and the current
 * state's clip is sampled and written to the animated objects. The AnimationSystem steps animators
 * on World::Tick, so a test sets up states, transitions and triggers, ticks, and then reads the
 * state name, the state time or a transform. The step that enters a state shows its clip at 0 s,
 * which is why n ticks from entry stand for n - 1 frames of clip time. Later tests cover disabled
 * animators, Euler angles kept across steps, copies and bad set-ups.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Animator.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// The path leads from the animator's own object down to the animated one, with a slash between
// names.
ClipCurve Curve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    return {std::move(path), property, std::move(curve)};
}

// A camera rig as the game stages it: "Rig" with a child "Cam", frames of 0.1 s.
struct AnimatorFixture : ::testing::Test {
    World world{TestSupport::QuietWorld({.frameTime = 0.1, .seed = 7})};
    AnimationSystem& system = world.AddSystem<AnimationSystem>();
    GameObject& rig = world.CreateObject("Rig");
    GameObject& cam = world.CreateObject("Cam", &rig.transform());

    // Moves "Cam" along x from `from` to `to` in one second.
    AnimationClip& Slide(const std::string& id, float from, float to, bool loop = false) {
        AnimationClip& clip = world.CreateAsset<AnimationClip>(id);
        clip.loop = loop;
        clip.curves.push_back(Curve("Cam", AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0, from, 1, to)));
        return clip;
    }
    // States Start (no clip), Intro, Track and End, chained by "intro", "track" and "end".
    Animator& CameraRig() {
        Animator& a = rig.AddComponent<Animator>();
        // A state is name, clip and speed; a transition is from, to and trigger. The clips cover 0
        // to 10, 10 to 20 and 20 to 30, so x also tells which state wrote it. No entryState is set
        // here, and the first state listed is the one entered.
        a.states = {{"Start", {}, 1},
                    {"Intro", Slide("intro", 0, 10), 1},
                    {"Track", Slide("track", 10, 20), 1},
                    {"End", Slide("end", 20, 30), 1}};
        a.transitions = {{"Start", "Intro", "intro"}, {"Intro", "Track", "track"}, {"Track", "End", "end"}};
        return a;
    }
    float CamX() const { return cam.transform().LocalPosition().x; }
};

struct PlayCase {
    const char* what;
    bool loop;
    float timeScale;
    float speed;
    int frames;
    float expectedX;
};

}  // namespace

TEST_F(AnimatorFixture, EntersTheEntryStateAndPlaysItsClipByScaledTime) {
    // The first frame shows the clip at 0; each later frame adds 0.1 s times scale times speed.
    const PlayCase cases[] = {
        {"half way", false, 1, 1, 6, 5},      {"held at the end", false, 1, 1, 16, 10},
        {"looping wraps", true, 1, 1, 16, 5}, {"half time scale", false, 0.5f, 1, 11, 5},
        {"double speed", false, 1, 2, 4, 6},  {"paused", false, 0, 1, 8, 0},
    };
    // Worked for a slide from 0 to 10: 6 ticks give 0.5 s and x = 5; 16 ticks give 1.5 s, held at
    // 10 or wrapped to 0.5 s and 5; at double speed 4 ticks give 3 steps of 0.2 s, so 0.6 s and x
    // = 6.
    for (const PlayCase& c : cases) {
        World w{TestSupport::QuietWorld({.frameTime = 0.1, .seed = 7})};
        w.AddSystem<AnimationSystem>();
        GameObject& root = w.CreateObject("Rig");
        GameObject& child = w.CreateObject("Cam", &root.transform());
        AnimationClip& clip = w.CreateAsset<AnimationClip>("slide");
        clip.loop = c.loop;
        clip.curves.push_back(Curve("Cam", AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 10)));
        Animator& animator = root.AddComponent<Animator>();
        animator.states = {{"Idle", {}, 1}, {"Slide", clip, c.speed}};
        // Slide is listed second, so this also shows that a named entry state wins over the first
        // one.
        animator.entryState = "Slide";
        w.time().SetTimeScale(c.timeScale);
        w.Tick(c.frames);
        EXPECT_EQ(animator.CurrentState(), "Slide") << c.what;
        EXPECT_NEAR(child.transform().LocalPosition().x, c.expectedX, 1e-4f) << c.what;
    }
}

TEST_F(AnimatorFixture, TriggersMoveThroughTheStatesAndWaitForAStateThatUsesThem) {
    Animator& animator = CameraRig();
    world.Tick();
    EXPECT_EQ(animator.CurrentState(), "Start");

    animator.SetTrigger("intro");
    world.Tick();
    EXPECT_EQ(animator.CurrentState(), "Intro");
    EXPECT_FALSE(animator.IsTriggerSet("intro"));  // consumed
    EXPECT_NEAR(CamX(), 0, 1e-5f);                 // the new state starts at its first key
    world.Tick(5);
    EXPECT_NEAR(CamX(), 5, 1e-4f);

    // No transition leaves Intro on "end": it stays set until a state that uses it is reached.
    animator.SetTrigger("end");
    world.Tick();
    EXPECT_EQ(animator.CurrentState(), "Intro");
    EXPECT_TRUE(animator.IsTriggerSet("end"));

    animator.SetTrigger("track");
    world.Tick();
    EXPECT_EQ(animator.CurrentState(), "Track");
    EXPECT_NEAR(CamX(), 10, 1e-5f);
    world.Tick();  // one transition per step: the waiting "end" fires now
    EXPECT_EQ(animator.CurrentState(), "End");
    EXPECT_NEAR(CamX(), 20, 1e-5f);
}

TEST_F(AnimatorFixture, ResetTriggerForgetsAWaitingTrigger) {
    Animator& animator = CameraRig();
    animator.SetTrigger("track");  // nothing leaves Start on "track"
    animator.ResetTrigger("track");
    animator.SetTrigger("intro");
    // The first tick enters Intro. A "track" still waiting would move on to Track in the second,
    // so three ticks are enough to show that it was forgotten.
    world.Tick(3);
    EXPECT_EQ(animator.CurrentState(), "Intro");
    EXPECT_FALSE(animator.IsTriggerSet("track"));
}

TEST_F(AnimatorFixture, AnEmptyFromLeavesAnyStateAndMayReenterTheCurrentOne) {
    Animator& animator = CameraRig();
    animator.transitions.push_back({"", "Intro", "restart"});
    animator.SetTrigger("intro");
    world.Tick(6);
    EXPECT_NEAR(CamX(), 5, 1e-4f);
    // Going from Intro to Intro counts as a fresh entry: the state time returns from 0.5 s to 0,
    // and x from 5 to 0.
    animator.SetTrigger("restart");
    world.Tick();
    EXPECT_EQ(animator.CurrentState(), "Intro");
    EXPECT_NEAR(CamX(), 0, 1e-5f);
    EXPECT_NEAR(animator.StateTime(), 0, 1e-6f);
}

TEST_F(AnimatorFixture, AnUnknownTriggerIsReportedAndIgnored) {
    Animator& animator = CameraRig();
    // The known triggers are the names that transitions use. "jump" is in none of them, whereas
    // "end" is accepted in the test above even in a state that cannot use it.
    animator.SetTrigger("jump");
    EXPECT_FALSE(animator.IsTriggerSet("jump"));
    EXPECT_TRUE(world.log().Contains("Animator on 'Rig' has no trigger 'jump'", LogLevel::Warning));
}

TEST_F(AnimatorFixture, ADisabledAnimatorHoldsItsStateAndKeepsItsTriggers) {
    Animator& animator = CameraRig();
    animator.SetTrigger("intro");
    world.Tick(4);  // Intro at 0.3 s
    animator.SetEnabled(false);
    cam.transform().SetLocalPosition({99, 0, 0});
    // Set while disabled, this trigger is kept for the first step after the animator is enabled
    // again, which goes straight to Track. The five ticks in between leave the state time at 0.3
    // s.
    animator.SetTrigger("track");
    world.Tick(5);
    EXPECT_FLOAT_EQ(CamX(), 99);  // not written while disabled
    EXPECT_EQ(animator.CurrentState(), "Intro");
    EXPECT_NEAR(animator.StateTime(), 0.3f, 1e-5f);

    animator.SetEnabled(true);
    world.Tick();
    EXPECT_EQ(animator.CurrentState(), "Track");
}

TEST_F(AnimatorFixture, AnAnimatorEnabledAndTriggeredInOneGoEntersAndLeavesItsEntryInOneStep) {
    // The character's end of level: the animator is off during the run, then enabled and triggered.
    AnimationClip& dunk = Slide("dunk", 0, 3);
    Animator& animator = rig.AddComponent<Animator>();
    animator.states = {{"Run", Slide("run", 0, 1, true), 1}, {"Dunk", dunk, 1}};
    animator.transitions = {{"Run", "Dunk", "dunk"}};
    animator.SetEnabled(false);
    // Ten ticks pass without the entry state being entered, hence the empty name. The step after
    // enabling enters Run and also takes the transition, so entering the entry state does not use
    // up the one transition a step allows.
    world.Tick(10);
    EXPECT_EQ(animator.CurrentState(), "");

    animator.SetEnabled(true);
    animator.SetTrigger("dunk");
    world.Tick();
    EXPECT_EQ(animator.CurrentState(), "Dunk");
    world.Tick(5);
    EXPECT_NEAR(CamX(), 1.5f, 1e-4f);
}

TEST_F(AnimatorFixture, WritesOnlyTheAnimatedComponentsAndTheActiveFlagOfDescendants) {
    cam.transform().SetLocalPosition({0, 4, 0});
    cam.transform().SetLocalEulerAngles({30, 0, 0});
    cam.transform().SetLocalScale({2, 2, 2});
    AnimationClip& clip = world.CreateAsset<AnimationClip>("turn");
    clip.curves = {
        Curve("Cam", AnimatedProperty::LocalEulerY, AnimationCurve::Linear(0, 0, 1, 90)),
        Curve("Cam", AnimatedProperty::LocalScaleZ, AnimationCurve::Linear(0, 1, 1, 3)),
        Curve("Cam", AnimatedProperty::Active, AnimationCurve::Linear(0, 1, 1, 0)),
        Curve("No/Such/Child", AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 1)),
    };
    Animator& animator = rig.AddComponent<Animator>();
    animator.states = {{"Turn", clip, 1}};
    // The angle is now 36, the z scale 1 + 0.8 = 1.8 and the flag 0.6, so Cam stays active. Two
    // ticks later the flag is 0.4 and Cam is switched off.
    world.Tick(5);  // 0.4 s: the flag still reads above one half
    Transform& t = cam.transform();
    EXPECT_TRUE(cam.ActiveSelf());
    EXPECT_LT(Math::Angle(t.LocalRotation(), Math::Euler(30, 36, 0)), 0.01f);
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 4, 0));
    EXPECT_NEAR(t.LocalScale().x, 2, 1e-6f);
    EXPECT_NEAR(t.LocalScale().z, 1.8f, 1e-4f);
    world.Tick(2);  // 0.6 s
    EXPECT_FALSE(cam.ActiveSelf());
    // The curve for a child that does not exist is passed over without an error.
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);
}

TEST_F(AnimatorFixture, AClipThatDeactivatesAnotherAnimatorStopsItInTheSamePass) {
    // "Rig" animates "Cam"'s active flag off at once; "Cam" carries an animator of its own.
    GameObject& arm = world.CreateObject("Arm", &cam.transform());
    AnimationClip& off = world.CreateAsset<AnimationClip>("off");
    off.curves = {Curve("Cam", AnimatedProperty::Active, {{0, 0, 0, 0}})};
    AnimationClip& swing = world.CreateAsset<AnimationClip>("swing");
    swing.curves = {Curve("Arm", AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, 5, 1, 5))};
    Animator& rigAnimator = rig.AddComponent<Animator>();
    rigAnimator.states = {{"Off", off, 1}};
    Animator& camAnimator = cam.AddComponent<Animator>();
    camAnimator.states = {{"Swing", swing, 1}};
    // The rig's animator has its turn first: Cam is inactive before its own animator is reached,
    // which therefore enters no state and leaves Arm at 0.
    world.Tick();
    EXPECT_FALSE(cam.ActiveSelf());
    EXPECT_FLOAT_EQ(arm.transform().LocalPosition().y, 0);
    EXPECT_EQ(camAnimator.CurrentState(), "");

    // Needed before the next tick, as the rig's clip would otherwise switch Cam off again.
    rigAnimator.SetEnabled(false);
    cam.SetActive(true);  // enabled again: back in the pass
    world.Tick();
    EXPECT_FLOAT_EQ(arm.transform().LocalPosition().y, 5);
}

TEST_F(AnimatorFixture, AnAnimatorThatSwitchesItselfOffDoesNotCostTheNextOneItsStep) {
    AnimationClip& off = world.CreateAsset<AnimationClip>("off");
    off.curves = {Curve("", AnimatedProperty::Active, {{0, 0, 0, 0}})};
    Animator& self = rig.AddComponent<Animator>();
    self.states = {{"Off", off, 1}};
    GameObject& other = world.CreateObject("Other");
    // Shares its name with the fixture's Cam. The path is looked up below Other, so this is the
    // one that moves.
    world.CreateObject("Cam", &other.transform());
    Animator& next = other.AddComponent<Animator>();
    next.states = {{"Slide", Slide("slide", 3, 3), 1}};
    // The rig's animator switches off its own object while the pass is running; the animator after
    // it must still get its turn in that pass.
    world.Tick();
    EXPECT_FALSE(rig.ActiveSelf());
    EXPECT_EQ(next.CurrentState(), "Slide");
    EXPECT_FLOAT_EQ(other.transform().Find("Cam")->LocalPosition().x, 3);
}

TEST_F(AnimatorFixture, RotationComponentsLeftOutOfTheClipKeepTheirValuesThroughAFlip) {
    // Read back from the rotation, x past 90 degrees would come back as (180 - x, y + 180, z + 180).
    AnimationClip& flip = world.CreateAsset<AnimationClip>("flip");
    flip.curves = {Curve("Cam", AnimatedProperty::LocalEulerX, AnimationCurve::Linear(0, 0, 1, 180))};
    Animator& animator = rig.AddComponent<Animator>();
    animator.states = {{"Flip", flip, 1}};
    // If y and z were read back past 90 degrees they would become 180, and (126, 180, 180) is the
    // same rotation as (54, 0, 0): the part would swing back instead of going on.
    world.Tick(8);  // 0.7 s: x = 126
    EXPECT_LT(Math::Angle(cam.transform().LocalRotation(), Math::Euler(126, 0, 0)), 0.01f);
}

TEST_F(AnimatorFixture, TheNextStateStartsFromTheAnglesTheLastOneWroteUnlessThePartWasTurnedSince) {
    // A jump pose raises the arm past 90 degrees; the next clip swings x alone. Read back from the
    // rotation, the rest angles would be (180 - x, 180, 180), and the swing would be mirrored.
    struct Case {
        const char* what;
        bool turnedBetween;  // someone else turns the part between the two states
        Vector3 expected;    // after 0.5 s of the swing (x from -150 to -110 in a second)
    } cases[] = {{"the animator's own pose", false, {-130, 0, 0}}, {"turned by someone else", true, {-130, 40, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w{TestSupport::QuietWorld({.frameTime = 0.1, .seed = 7})};
        w.AddSystem<AnimationSystem>();
        GameObject& body = w.CreateObject("Body");
        GameObject& arm = w.CreateObject("Arm", &body.transform());
        AnimationClip& raise = w.CreateAsset<AnimationClip>("raise");
        raise.curves = {Curve("Arm", AnimatedProperty::LocalEulerX, AnimationCurve::Linear(0, -150, 1, -150))};
        AnimationClip& swing = w.CreateAsset<AnimationClip>("swing");
        swing.curves = {Curve("Arm", AnimatedProperty::LocalEulerX, AnimationCurve::Linear(0, -150, 1, -110))};
        Animator& animator = body.AddComponent<Animator>();
        animator.states = {{"Raise", raise, 1}, {"Swing", swing, 1}};
        animator.transitions = {{"Raise", "Swing", "swing"}};
        w.Tick(3);
        if (c.turnedBetween) arm.transform().SetLocalEulerAngles({-60, 40, 0});
        animator.SetTrigger("swing");
        w.Tick(6);  // the step that enters Swing at 0 s, then five more
        // The swing has reached -150 + 20 = -130. With y and z read back as 180 the arm would
        // stand at (-50, 0, 0) instead. In the second case the outside turn counts: its y of 40
        // stays, while x comes from the clip. Rotations are compared by angle because several
        // Euler triples can name the same one.
        EXPECT_LT(Math::Angle(arm.transform().LocalRotation(), Math::Euler(c.expected)), 0.05f);
    }
}

TEST_F(AnimatorFixture, AnInstantiatedCopyAnimatesItsOwnChildren) {
    GameObject& prefab = world.CreateTemplate("Rig");
    GameObject& prefabCam = world.CreateObject("Cam", &prefab.transform());
    Animator& source = prefab.AddComponent<Animator>();
    source.states = {{"Slide", Slide("slide", 0, 10), 1}};
    GameObject& a = world.Instantiate(prefab);
    world.Tick(3);
    // The source is at 0.2 s here. Three more ticks bring both to 0.5 s and x = 5; a copy that
    // started afresh would be at 0.2 s and x = 2.
    GameObject& b = world.Instantiate(a);  // a live copy made mid-play keeps state and time
    world.Tick(3);
    EXPECT_NEAR(a.transform().Find("Cam")->LocalPosition().x, 5, 1e-4f);
    EXPECT_NEAR(b.transform().Find("Cam")->LocalPosition().x, 5, 1e-4f);
    EXPECT_FLOAT_EQ(prefabCam.transform().LocalPosition().x, 0);
}

TEST_F(AnimatorFixture, BadStatesAreReportedAndTheFrameGoesOn) {
    Animator& animator = CameraRig();
    animator.transitions.push_back({"Start", "Nowhere", "lost"});
    animator.SetTrigger("lost");
    world.Tick();
    EXPECT_TRUE(world.log().Contains("Animator on 'Rig' has no state 'Nowhere'", LogLevel::Error));
    // The trigger is used up although its target does not exist, so the same error does not come
    // back on the next step. The animator remains in Start, from which "intro" still works.
    EXPECT_FALSE(animator.IsTriggerSet("lost"));
    animator.SetTrigger("intro");
    world.Tick();
    EXPECT_EQ(animator.CurrentState(), "Intro");
}

TEST(AnimatorWithoutSystem, NamesTheMissingSystem) {
    // Built without the system that the fixture adds. The error is logged when the component is
    // added, before any tick.
    World world{TestSupport::QuietWorld({.frameTime = 0.1, .seed = 7})};
    world.CreateObject("Rig").AddComponent<Animator>();
    EXPECT_TRUE(world.log().Contains("AnimationSystem", LogLevel::Error));
}
