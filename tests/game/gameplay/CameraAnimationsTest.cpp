// The camera introduction, end shot and track-shot release, on a rig whose animator has one state
// per trigger: the state it is in tells which trigger was set and when.
#include <map>
#include <string>

#include "engine/render/Animator.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "game/gameplay/CameraAnimations.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace GameplayTest;

namespace {

// Each test sets `since` and starts the introduction, and RunFor and the signal's listener then
// fill `at` through Mark. A test that measures more than once clears `at` and moves `since` first,
// because the real clock runs on between passes.
class CameraRig : public GameplayWorld {
protected:
    CameraRig() {
        GameObject& main = world.CreateObject("Main Camera");
        main.SetTag("MainCamera");
        main.AddComponent<CameraBrain>().blendTime = 0;

        GameObject& rig = world.CreateObject("CameraRig");
        animator = &rig.AddComponent<Animator>();
        for (const char* name : {"Start", "Intro", "Track", "End"}) animator->states.emplace_back().name = name;
        animator->transitions = {{"", "Intro", "intro"}, {"", "Track", "track"}, {"", "End", "end"}};

        character = &world.CreateObject("Character");
        trackCamera = &world.CreateObject("TrackCamera").AddComponent<VirtualCamera>();
        trackCamera->follow = character->transform();
        trackCamera->lookAt = character->transform();
        trackCamera->followOffset = {0, 2, -6};

        cameras = &rig.AddComponent<CameraAnimations>();
        Set(*cameras, "cameraAnimator", Handle<Animator>(*animator));
        Set(*cameras, "trackCamera", Handle<VirtualCamera>(*trackCamera));
        Set(*cameras, "introAnimationOver", AssetRef<Signal>(&introOver));
        introOver.AddListener([this] { Mark("introAnimationOver"); });
        // Without this frame, the entry into "Start" would be marked by the first RunFor and
        // counted among the introduction's own events.
        world.Tick();  // the animator enters its first state
    }

    // Real seconds since `since` at which each state was entered and the signal raised.
    void RunFor(float seconds) {
        // Frames are counted in real steps, so a run covers the same real time at a time scale of
        // 0. The cast drops any part of a frame.
        int frames = static_cast<int>(seconds / Time::kFixedDeltaTime);
        for (int i = 0; i < frames; ++i) {
            std::string before = animator->CurrentState();
            world.Tick();
            if (animator->CurrentState() != before) Mark(animator->CurrentState());
        }
    }
    // A repeated event overwrites its earlier time, so `at` holds the latest time for each name
    // and not how often it happened.
    void Mark(const std::string& what) { at[what] = world.time().RealtimePrecise() - since; }

    // Initialized before the constructor body runs, so the body can already hand it to the
    // component and listen to it.
    Signal& introOver = NewAsset<Signal>();
    Animator* animator = nullptr;
    GameObject* character = nullptr;
    VirtualCamera* trackCamera = nullptr;
    CameraAnimations* cameras = nullptr;
    double since = 0;
    std::map<std::string, double> at;
};

}  // namespace

TEST_F(CameraRig, TheIntroductionKeepsItsRealTimeScheduleWhateverTheTimeScale) {
    for (float timeScale : {1.0f, 0.25f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        world.time().SetTimeScale(timeScale);
        at.clear();
        since = world.time().RealtimePrecise();
        cameras->GoToIntro();
        RunFor(4);
        // Checked before the lookups below, since `at[...]` would insert a missing name with time
        // 0.
        ASSERT_EQ(at.size(), 3u);
        EXPECT_NEAR(at["Intro"], 1.0, 1e-4);
        EXPECT_NEAR(at["Track"], 3.0, 1e-4);
        EXPECT_NEAR(at["introAnimationOver"], 3.5, 1e-4);
        cameras->GoToEnd();  // back to a state from which "intro" is a change again
        world.Tick();
        EXPECT_EQ(animator->CurrentState(), "End");
    }
}

TEST_F(CameraRig, KillingAllTweensCancelsWhatIsLeftOfTheIntroduction) {
    since = world.time().RealtimePrecise();
    cameras->GoToIntro();
    // Stops between the "intro" trigger at 1 s and the "track" trigger at 3 s. The further 3 s
    // below reach 4.5 s, past the signal's usual 3.5 s.
    RunFor(1.5f);
    EXPECT_EQ(animator->CurrentState(), "Intro");
    tweens.KillAll();
    RunFor(3);
    EXPECT_EQ(animator->CurrentState(), "Intro");
    EXPECT_EQ(at.count("introAnimationOver"), 0u);
}

TEST_F(CameraRig, TheTrackShotFollowsTheCharacterUntilItIsDetached) {
    cameras->GoToTrack();
    character->transform().SetPosition({0, 0, 5});
    world.Tick();
    EXPECT_EQ(animator->CurrentState(), "Track");
    // The character at (0, 0, 5) plus the follow offset (0, 2, -6).
    EXPECT_EQ(trackCamera->transform().Position(), Vector3(0, 2, -1));
    Quaternion aimed = trackCamera->transform().Rotation();

    cameras->GoToEnd();
    cameras->DetachTracKCamera();
    EXPECT_FALSE(trackCamera->follow);
    EXPECT_FALSE(trackCamera->lookAt);
    // A camera still following would move to (3, 2, 6).
    character->transform().SetPosition({3, 0, 12});
    world.Tick(5);
    EXPECT_EQ(animator->CurrentState(), "End");
    EXPECT_EQ(trackCamera->transform().Position(), Vector3(0, 2, -1));
    EXPECT_EQ(trackCamera->transform().Rotation(), aimed);
}

TEST_F(CameraRig, ASkipCutsToTheTrackShotAndReleasesTheRunOnceAfterItsShortIntroduction) {
    for (float skipAt : {0.5f, 2.0f}) {  // before and after the "intro" trigger
        SCOPED_TRACE(skipAt);
        at.clear();
        since = world.time().RealtimePrecise();
        cameras->GoToIntro();
        EXPECT_TRUE(cameras->IntroRunning());
        RunFor(skipAt);
        EXPECT_TRUE(cameras->SkipIntro(0.4f));
        EXPECT_FALSE(cameras->IntroRunning());
        EXPECT_FALSE(cameras->SkipIntro(0.4f)) << "a second tap changes nothing";
        RunFor(4);
        // The skip is called between frames and its state change is seen in the next one, hence a
        // wider tolerance than for the plain schedule.
        EXPECT_NEAR(at["Track"], skipAt, 0.02);
        // A signal left over from the first chain would come at 3.5 s, inside this run, and
        // overwrite the expected 0.9 s or 2.4 s.
        EXPECT_NEAR(at["introAnimationOver"], skipAt + 0.4, 0.02);
        EXPECT_EQ(at.count("Intro"), skipAt > 1 ? 1u : 0u) << "the rest of the chain is cancelled";
        EXPECT_EQ(animator->CurrentState(), "Track");
        cameras->GoToEnd();
        world.Tick();
    }
}

TEST_F(CameraRig, WithoutARunningIntroductionASkipDoesNothing) {
    cameras->GoToIntro();
    RunFor(4);  // over by itself
    at.clear();
    EXPECT_FALSE(cameras->IntroRunning());
    EXPECT_FALSE(cameras->SkipIntro(0.4f));
    // Longer than the 0.4 s passed to the skip, so a signal started by it would show up in `at`.
    RunFor(1);
    EXPECT_TRUE(at.empty());
}
