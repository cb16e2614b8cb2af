// The three screen fades through the frame loop and the tween manager: the overlay's alpha, the
// camera fade's opacity and the cover's "_Progress", with their signals and callbacks in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/ui/Fade.h"
#include "game/ui/FadeCamera.h"
#include "game/ui/FadeManagerBehaviour.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using Tarvex::Managers::FadeManagerBehaviour;

namespace {

// An eighth of a second is exact in binary, so four frames add up to exactly 0.5 s and the cover
// tests can compare progress values for equality.
constexpr double kFrame = 0.125;

// Common ground for the three kinds of fade: a 0.5 s duration, which is four frames, and two
// signals that append their names to one list, so the tests can check the order of events as well
// as their number.
struct Fades : ::testing::Test {
    World world{TestSupport::QuietWorld({.frameTime = kFrame})};
    Tweens& tweens = world.AddSystem<Tweens>();
    ShaderRegistry& shaders = world.AddSystem<ShaderRegistry>();
    ConstFloat duration;
    Signal between, after;
    std::vector<std::string> order;  // what happened, in order

    Fades() {
        duration.value = 0.5f;
        between.AddListener([this] { order.push_back("between"); });
        after.AddListener([this] { order.push_back("after"); });
    }
};

struct OverlayFade : Fades {
    Image& overlay = world.CreateObject("Overlay").AddComponent<Image>();
    // Built by Make, which reads overlay, so overlay has to be declared above it. The duration is
    // already set, since the base constructor has finished by then.
    Fade& fade = Make(false);

    Fade& Make(bool startFaded) {
        GameObject& object = world.CreateObject("Fade");
        // The object stays inactive until the fields are filled, so that the component finds its
        // image, duration and startFaded in place when it is activated.
        object.SetActive(false);
        auto& f = object.AddComponent<Fade>();
        f.fadeImage = Handle<Image>(overlay);
        f.fadeDuration = &duration;
        f.startFaded = startFaded;
        object.SetActive(true);
        return f;
    }
    float Alpha() const { return overlay.color.a; }
};

}  // namespace

TEST_F(OverlayFade, StartFadedMakesTheOverlayOpaqueBeforeTheFirstFrameKeepingItsColour) {
    overlay.color = {0.2f, 0.4f, 0.6f, 0.3f};
    world.Tick();
    EXPECT_FLOAT_EQ(Alpha(), 0.3f) << "without startFaded the alpha stays as authored";
    // A second Fade on the same overlay: Instance moves to it, and its startFaded raises alpha
    // from 0.3 to 1 while red, green and blue keep their values.
    Fade& covering = Make(true);
    EXPECT_EQ(Fade::Instance.Get(), &covering) << "the last one created";
    world.Tick();
    EXPECT_EQ(overlay.color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

TEST_F(OverlayFade, FadeOutCoversOverTheDurationAndFadeInOnAClearOverlayStillRunsItsFullLength) {
    overlay.SetAlpha(0);
    bool done = false;
    fade.FadeOut([&] { done = true; });
    world.Tick(2);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-5) << "linear by default";
    world.Tick(2);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(done);

    // An explicit length overrides the shared 0.5 s, so two frames are enough to clear the
    // overlay.
    fade.FadeIn(0.25f);
    world.Tick(2);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    bool cleared = false;
    fade.FadeIn([&] { cleared = true; });
    // Three frames are 0.375 s, still short of the 0.5 s length; the fourth frame completes it.
    world.Tick(3);
    EXPECT_FALSE(cleared) << "the full 0.5 s, though nothing changes";
    world.Tick();
    EXPECT_TRUE(cleared);
}

TEST_F(OverlayFade, TheEventBetweenComesOnceAtFullCoverBeforeTheFadeInAndTheEventAfterOnlyOnceClear) {
    overlay.SetAlpha(0);
    // Added after the fixture's own listener and expected to run after it. It records the alpha at
    // the moment of the signal, and 100 means the overlay is fully opaque when the event comes.
    between.AddListener([this] { order.push_back("alpha " + std::to_string(int(Alpha() * 100))); });
    fade.FadeCompleteWithEventBetween(&between);
    world.Tick(4);
    EXPECT_EQ(order, (std::vector<std::string>{"between", "alpha 100"}));
    world.Tick(2);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-5) << "fading in again";
    // Two frames would finish the fade in; the two extra ones would expose a signal raised a
    // second time.
    world.Tick(4);
    EXPECT_EQ(order.size(), 2u);

    order.clear();
    // The given length applies to each half: two frames to cover, then two to clear, with the
    // signal held back until the second half ends.
    fade.FadeCompleteWithEventAfter(0.25f, &after);
    world.Tick(2);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(order.empty());
    world.Tick(2);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(order, std::vector<std::string>{"after"});
}

TEST_F(OverlayFade, FadeCompleteReadsTheDurationAgainForItsSecondHalf) {
    overlay.SetAlpha(0);
    fade.FadeComplete();
    world.Tick(3);
    duration.value = 1.0f;  // changed while the first half runs
    world.Tick(1);
    ASSERT_FLOAT_EQ(Alpha(), 1.0f) << "the first half keeps the 0.5 s it started with";
    // The second half picks up the new 1.0 s, so four frames bring it only halfway, to an alpha of
    // 0.5.
    world.Tick(4);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-5);
    world.Tick(4);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

// The fade out ends at frame 4 and the one-second fade in, started after frame 2, ends at frame
// 10. Both write the alpha while they overlap. Twelve frames in total would leave two spare, and
// the fourteen run here leave four.
TEST_F(OverlayFade, ASecondFadeCancelsNothingAndBothCompletionsRun) {
    overlay.SetAlpha(0);
    fade.FadeOut([this] { order.push_back("out"); });
    world.Tick(2);
    fade.FadeIn(1.0f, &between);
    world.Tick(12);
    EXPECT_EQ(order, (std::vector<std::string>{"out", "between"}));
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "the newer tween's write stands";
}

TEST_F(OverlayFade, AnAbsentRequiredSignalEndsOnlyThatCompletion) {
    overlay.SetAlpha(0);
    // The cast selects the overload taking a signal. The missing signal turns into a logged error
    // when the fade completes, not an exception in the caller, and the overlay has still reached
    // full cover by then.
    fade.FadeOut(static_cast<Signal*>(nullptr));
    world.Tick(4);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(world.log().Contains("NullReferenceError", LogLevel::Error));
    fade.FadeCompleteWithEventBetween(Engine::Callback{});  // an absent callback between is skipped
    // Eight frames hold both halves of 0.5 s each. The overlay is already opaque, so the first
    // half changes nothing visible but still takes its time.
    world.Tick(8);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

namespace {

// Opacity here runs opposite to the overlay's alpha: 1 shows the image and 0 is fully masked, so a
// fade out goes from 1 down to 0.
struct CameraFade : Fades {
    FadeCamera& Make(bool startFaded, bool useTexture = false) {
        GameObject& object = world.CreateObject("Main Camera");
        object.SetActive(false);
        auto& f = object.AddComponent<FadeCamera>();
        f.fadeDuration = &duration;
        f.startFaded = startFaded;
        f.useTexture = useTexture;
        object.SetActive(true);
        return f;
    }
};

}  // namespace

TEST_F(CameraFade, PicksItsShaderByNameAtCreation) {
    EXPECT_EQ(Make(false).GetMaterial()->shader(), shaders.Find("Hidden/FadeCameraShader"));
    EXPECT_EQ(Make(false, true).GetMaterial()->shader(), shaders.Find("Hidden/FadeCameraTextureShader"));
    // Guards the comparison above, which would also hold if the material had no shader and the
    // lookup found none.
    ASSERT_NE(shaders.Find("Hidden/FadeCameraTextureShader"), nullptr);
}

TEST_F(CameraFade, StartFadedBeginsMaskedAndFadesInOverTheDuration) {
    FadeCamera& fade = Make(true);
    EXPECT_EQ(FadeCamera::Instance.Get(), &fade);
    // This frame only starts the fade and does not advance it, so the 0.5 s fade needs five ticks
    // in all: one to begin and four to run.
    world.Tick();  // before the first frame: masked, and the fade in starts
    EXPECT_FLOAT_EQ(fade.GetOpacity(), 0.0f);
    world.Tick(2);
    EXPECT_NEAR(fade.GetOpacity(), 0.5f, 1e-5);
    world.Tick(2);
    EXPECT_FLOAT_EQ(fade.GetOpacity(), 1.0f);
}

TEST_F(CameraFade, TheEventBetweenIsRaisedOnceWhenFullyMaskedAndTheFadeRunsOnRealTimeWhilePaused) {
    FadeCamera& fade = Make(false);
    between.AddListener([&] { order.push_back("opacity " + std::to_string(int(fade.GetOpacity() * 100))); });
    // With the scale at 0 a fade on game time would stay at opacity 1; reaching 0.5 after two
    // frames shows that it counts unscaled time.
    world.time().SetTimeScale(0);  // the pause menu's restart
    fade.FadeCompleteWithEventBetween(&between);
    world.Tick(2);
    EXPECT_NEAR(fade.GetOpacity(), 0.5f, 1e-5);
    world.Tick(2);
    EXPECT_EQ(order, (std::vector<std::string>{"between", "opacity 0"}));
    world.Tick(4);
    EXPECT_FLOAT_EQ(fade.GetOpacity(), 1.0f);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(CameraFade, FadeInWithASignalAndACallbackRaisesThenCalls) {
    FadeCamera& fade = Make(false);
    fade.FadeOut(0.25f);
    world.Tick(2);
    ASSERT_FLOAT_EQ(fade.GetOpacity(), 0.0f);
    fade.FadeIn(0.25f, &after, [this] { order.push_back("callback"); });
    world.Tick(2);
    EXPECT_EQ(order, (std::vector<std::string>{"after", "callback"}));
}

namespace {

// Sets up a level cover as a holder object with the manager and a child object with the image. The
// manager drives "_Progress" on a material owned by the fixture, which lets the tests read the
// result without drawing.
struct Cover : Fades {
    SharedBool startFaded;
    ConstFloat clock;
    Signal completed;
    int completions = 0;
    Material material{nullptr};
    GameObject& holder = world.CreateObject("LevelCover");
    GameObject& coverObject = world.CreateObject("Cover");
    FadeManagerBehaviour* manager = nullptr;

    Cover() {
        clock.value = 1;
        completed.AddListener([this] { ++completions; });
        coverObject.transform().SetParent(&holder.transform());
        coverObject.AddComponent<Image>();
    }
    // The cover clears its material when destroyed: let that happen while the material lives.
    ~Cover() override {
        // The world belongs to the base class and so outlives the material, a member of this
        // class. Without the explicit Destroy and the tick after it, the component would be
        // cleaned up with the material already gone.
        if (destroyed) return;
        world.Destroy(holder);
        world.Tick();
    }
    // Set when a test has removed the holder, so that the destructor does not destroy it a second
    // time.
    bool destroyed = false;  // by the test itself
    // A curve rising from 0 to 1 over 0.5 s.
    FadeManagerBehaviour& Make(bool covered = false) {
        startFaded.SetValue(covered);
        holder.SetActive(false);
        manager = &holder.AddComponent<FadeManagerBehaviour>();
        manager->fadeMaterial = &material;
        manager->transition = AnimationCurve::Linear(0, 0, 0.5f, 1);
        manager->timeScale = &clock;
        manager->startFaded = &startFaded;
        manager->fadeCompleted = &completed;
        manager->SetEnabled(false);  // as authored: it runs only while a fade does
        holder.SetActive(true);
        return *manager;
    }
    float Progress() const { return material.GetFloat("_Progress"); }
    // "_Progress" after each of `frames` frames.
    std::vector<float> Run(int frames) {
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i) {
            world.Tick();
            seen.push_back(Progress());
        }
        return seen;
    }
};

}  // namespace

TEST_F(Cover, CoveringFollowsTheCurveAndRaisesTheSignalInTheFrameItEndsWithTheImageStillShown) {
    FadeManagerBehaviour& cover = Make();
    EXPECT_FALSE(coverObject.ActiveSelf()) << "not covered at creation";
    EXPECT_EQ(coverObject.GetComponent<Image>()->material.Get(), &material) << "the material itself";
    cover.StartFadeIn(&completed);
    EXPECT_TRUE(coverObject.ActiveSelf());
    // Each frame adds 0.125 s on a 0.5 s curve, which raises the progress by 0.25.
    EXPECT_EQ(Run(3), (std::vector<float>{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Run(1), std::vector<float>{1.0f});
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(coverObject.ActiveSelf());
    EXPECT_FALSE(cover.IsEnabled());
    // Further frames must not repeat the signal now that the component has switched itself off.
    Run(4);
    EXPECT_EQ(completions, 1);
}

TEST_F(Cover, UncoveringRunsBackToZeroSwitchesTheImageOffAndRaisesNothing) {
    FadeManagerBehaviour& cover = Make();
    // The curve is read backwards, so the first frame gives 1 - 0.25 = 0.75. The signal is passed
    // in but is raised only for covering.
    cover.StartFadeOut(&completed);
    EXPECT_EQ(Run(4), (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
    EXPECT_FALSE(coverObject.ActiveSelf());
    EXPECT_EQ(completions, 0);
}

TEST_F(Cover, ADoubleClockHalvesTheFadeAndAStoppedGameEndsItInItsFirstFrame) {
    // Each frame now advances the fade by 0.125 * 2 = 0.25 s, which is half of the curve.
    clock.value = 2;
    FadeManagerBehaviour& cover = Make();
    cover.StartFade(true);
    EXPECT_EQ(Run(2), (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(completions, 1);

    // No time passes in a frame now, so the fade can never reach the curve's end by itself. It
    // finishes at once with progress 0 and still raises the signal, which keeps whatever waits for
    // it from hanging.
    world.time().SetTimeScale(0);
    cover.StartFade(true);
    EXPECT_EQ(Run(1), std::vector<float>{0.0f}) << "the curve's value at 0";
    EXPECT_EQ(completions, 2) << "a clock that stays at 0 ends the fade";
}

// The flag is used up by the first covering fade: that call clears it, leaves the image and
// "_Progress" alone and raises the signal a frame later. An uncovering fade in between does not
// consume it.
TEST_F(Cover, ASceneThatStartsCoveredSkipsItsFirstCoveringFade) {
    FadeManagerBehaviour& cover = Make(true);
    EXPECT_TRUE(coverObject.ActiveSelf());
    EXPECT_FLOAT_EQ(Progress(), 1.0f);
    cover.StartFade(false);  // uncovering animates and leaves the flag alone
    EXPECT_TRUE(startFaded.Value());
    Run(4);
    EXPECT_FALSE(coverObject.ActiveSelf());

    // An arbitrary value that neither end of the curve would produce, so a write by the skipped
    // fade would show.
    material.SetFloat("_Progress", 0.3f);
    cover.StartFade(true);
    EXPECT_FALSE(startFaded.Value());
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(coverObject.ActiveSelf()) << "left as it was";
    Run(1);
    EXPECT_EQ(completions, 1) << "one frame later";
    EXPECT_FLOAT_EQ(Progress(), 0.3f);
    cover.StartFade(true);
    EXPECT_EQ(Run(4).back(), 1.0f) << "the next one animates";
    EXPECT_EQ(completions, 2);
}

TEST_F(Cover, ANewFadeRestartsTheClockAndTheEarlierOneRaisesNothing) {
    FadeManagerBehaviour& cover = Make();
    cover.StartFade(true);
    Run(2);
    // The cover is halfway, at 0.5, but the new fade starts from its own beginning: its first
    // frame gives 0.75, not a value below 0.5.
    cover.StartFade(false);
    EXPECT_EQ(Run(4), (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
    EXPECT_EQ(completions, 0);
}

TEST_F(Cover, DestroyingTheComponentClearsTheCover) {
    FadeManagerBehaviour& cover = Make();
    cover.StartFade(true);
    Run(4);
    world.Destroy(holder);
    // Set before the tick that carries out the removal; the progress, left at 1 by the completed
    // fade, has to be back at 0 afterwards.
    destroyed = true;
    world.Tick();
    EXPECT_FLOAT_EQ(Progress(), 0.0f);
}
