// Tutorial hints through the real frame loop: frame times in thirtieths of a second, the speed
// factor, the pause, restarts, the text's panel, and the trigger on tutorial levels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/TutorialTrigger.h"
#include "game/ui/TutorialType.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Frame times such as 0.5 s are whole multiples of this step, so a countdown reaches zero exactly
// and the tests can name the precise engine frame of a change.
constexpr double kFrame = 0.125;  // eight engine frames a second, exact in binary

struct Tutorial : ::testing::Test {
    World world{TestSupport::QuietWorld({.frameTime = kFrame})};
    // Every picture has a different size, so the size of the rectangle tells which sprite set it.
    Texture2D small{40, 20}, medium{60, 30}, large{80, 40};
    Sprite frame0{&small}, frame1{&medium}, frame2{&large};
    TutorialType hint;
    SharedFloat speed;
    SharedBool showText;
    GameObject& picture = world.CreateObject("Picture");
    GameObject& panel = world.CreateObject("TextPanel");
    GameObject& label = world.CreateObject("Label");
    // The manager has its own object and keeps running when the picture and the panel are switched
    // off.
    TutorialManager& manager = world.CreateObject("Tutorial").AddComponent<TutorialManager>();

    Tutorial() {
        hint.sprites = {&frame0, &frame1, &frame2};
        // In thirtieths of a second: 15 is 0.5 s and 30 is 1 s, so a full cycle takes 2 s or 16
        // engine frames.
        hint.times = {15, 15, 30};
        hint.text = "TAP TO JUMP";
        speed.SetInitialValue(1);
        showText.SetInitialValue(true);
        // The manager is given only the text, so the panel it shows and hides is the text's
        // parent.
        label.transform().SetParent(&panel.transform());
        manager.tutorialColor = {1, 0.5f, 0.25f, 0.9f};
        manager.speedMultiplier = &speed;
        manager.isToShowTutorialText = &showText;
        manager.tutorialType = &hint;
        picture.AddComponent<RectTransform>();
        manager.image = Handle<Image>(picture.AddComponent<Image>());
        manager.tutorialTextUI = Handle<Text>(label.AddComponent<Text>());
        // Both start hidden, so a test that finds them active knows that Show did it.
        picture.SetActive(false);
        panel.SetActive(false);
    }
    const Sprite* Shown() const { return manager.image->sprite.Get(); }
    // The sprite shown after each of `frames` engine frames.
    std::vector<const Sprite*> Run(int frames) {
        // The sprite is read after each Tick, so the first entry is the picture after one frame
        // and not the one Show put up.
        std::vector<const Sprite*> shown;
        for (int i = 0; i < frames; ++i) {
            world.Tick();
            shown.push_back(Shown());
        }
        return shown;
    }
};

}  // namespace

// GetSprite hands out the current frame through its parameters and moves on by one, so the fourth
// call is back at the first sprite.
TEST_F(Tutorial, TypeStepsThroughItsFramesAndWrapsWithTimesInThirtieths) {
    Sprite* sprite = nullptr;
    float time = 0;
    std::string text;
    std::vector<std::pair<const Sprite*, float>> seen;
    for (int i = 0; i < 4; ++i) {
        hint.GetSprite(sprite, time, text);
        seen.push_back({sprite, time});
    }
    EXPECT_EQ(seen, (std::vector<std::pair<const Sprite*, float>>{
                        {&frame0, 0.5f}, {&frame1, 0.5f}, {&frame2, 1.0f}, {&frame0, 0.5f}}));
    EXPECT_EQ(text, "TAP TO JUMP");
    // After four calls the second frame would be next. Reset goes back to the first.
    hint.Reset();
    hint.GetSprite(sprite, time, text);
    EXPECT_EQ(sprite, &frame0);
    // The next frame is the second one, which no longer has a time, so the lookup throws instead
    // of returning a made-up duration.
    hint.times.resize(1);
    EXPECT_THROW(hint.GetSprite(sprite, time, text), IndexError) << "a frame without its time";
}

TEST_F(Tutorial, ShowStartsAtTheFirstFrameAndEachFrameStaysItsTime) {
    manager.Show();
    EXPECT_TRUE(picture.ActiveSelf());
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(Shown(), &frame0);
    EXPECT_EQ(picture.GetComponent<RectTransform>()->Size(), (Vector2{40, 20})) << "the sprite's pixels";
    EXPECT_EQ(manager.tutorialTextUI->text, "TAP TO JUMP");
    EXPECT_EQ(manager.image->color, manager.tutorialColor);
    EXPECT_EQ(manager.tutorialTextUI->color, manager.tutorialColor);

    // 0.5 s, 0.5 s and 1 s: 4, 4 and 8 engine frames, then the first again. The frame whose
    // time runs out shows the next picture.
    std::vector<const Sprite*> expected;
    // The first sprite is counted three times, not four, because the fourth Tick uses up its 0.5 s
    // and already shows the second. The counts add up to 16.
    for (auto [sprite, frames] : {std::pair{&frame0, 3}, {&frame1, 4}, {&frame2, 8}, {&frame0, 1}})
        expected.insert(expected.end(), frames, sprite);
    EXPECT_EQ(Run(16), expected);
    // Four more frames bring the second sprite again, and with it the size 60 by 30: the rectangle
    // follows every change of picture, not just Show.
    Run(4);
    EXPECT_EQ(picture.GetComponent<RectTransform>()->Size(), (Vector2{60, 30}));
}

TEST_F(Tutorial, TheSpeedFactorScalesEveryFrameAndZeroOrAPauseFreezesTheHint) {
    speed.SetValue(2);
    manager.Show();
    // At speed 2 each engine frame takes 0.25 s off the hint, so 0.5 s lasts two frames. The fifth
    // frame leaves 0.75 s of the third sprite.
    std::vector<const Sprite*> doubled = Run(5);
    EXPECT_EQ(doubled, (std::vector<const Sprite*>{&frame0, &frame1, &frame1, &frame2, &frame2})) << "2, 2, 4 frames";

    speed.SetValue(0);
    EXPECT_EQ(Run(30), std::vector<const Sprite*>(30, &frame2));
    speed.SetValue(1);
    world.time().SetTimeScale(0);
    EXPECT_EQ(Run(30), std::vector<const Sprite*>(30, &frame2)) << "paused";
    world.time().SetTimeScale(1);
    // 0.75 s is six frames of 0.125 s at speed 1: five keep the sprite and the sixth changes it.
    // The 60 frozen frames before used up nothing.
    EXPECT_EQ(Run(5).back(), &frame2) << "the 0.75 s it had left";
    EXPECT_EQ(Run(1).back(), &frame0);
}

// With no time to wait, each engine frame still moves on by only one picture. The manager does not
// loop until it finds a frame with time left.
TEST_F(Tutorial, AFrameTimeOfZeroIsReplacedOnTheNextFrame) {
    hint.times = {0, 0, 0};
    manager.Show();
    EXPECT_EQ(Run(3), (std::vector<const Sprite*>{&frame1, &frame2, &frame0})) << "one frame per engine frame";
}

TEST_F(Tutorial, ShowWhileShowingRestartsWithTheFirstFramesFullTime) {
    manager.Show();
    // The second sprite comes on frame 4, so after six frames it has used 0.25 s of its time.
    Run(6);
    ASSERT_EQ(Shown(), &frame1);
    manager.Show();
    EXPECT_EQ(Shown(), &frame0);
    // The restart resets the position in the hint and the remaining time. With only one of them
    // reset, the next picture would be wrong or come too early.
    EXPECT_FLOAT_EQ(manager.tempTimeFrame, 0.5f);
    EXPECT_EQ(Run(3).back(), &frame0);
    EXPECT_EQ(Run(1).back(), &frame1);
}

TEST_F(Tutorial, WithoutTextTheImageAnimatesAndThePanelStaysHidden) {
    showText.SetValue(false);
    manager.Show();
    EXPECT_TRUE(picture.ActiveSelf());
    EXPECT_FALSE(panel.ActiveSelf());
    // A change of picture happens within these four frames, and it must not bring the panel back.
    EXPECT_EQ(Run(4).back(), &frame1);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(Tutorial, HideSwitchesBothOffAndNoFrameAdvancesAfterwards) {
    manager.Show();
    Run(2);
    manager.Hide();
    EXPECT_FALSE(picture.ActiveSelf());
    EXPECT_FALSE(panel.ActiveSelf());
    float left = manager.tempTimeFrame;
    // Twenty frames are 2.5 s, longer than the whole cycle. Comparing the remaining time as well
    // reveals a countdown that goes on unseen.
    Run(20);
    EXPECT_EQ(Shown(), &frame0);
    EXPECT_EQ(manager.tempTimeFrame, left);
}

// The trigger compares the two level numbers when OnLevelStart is called and raises its event only
// if they match. It does not know the manager; the event is the link between them.
TEST_F(Tutorial, TheTriggerShowsTheHintOnlyOnItsTutorialLevel) {
    SharedInt level;
    auto& trigger = world.CreateObject("Trigger").AddComponent<TutorialTrigger>();
    trigger.currentLevel = &level;
    trigger.tutorialLevel = 1;
    trigger.onTutorialLevelStart.Add([this] { manager.Show(); });
    level.SetValue(0);
    trigger.OnLevelStart();
    EXPECT_FALSE(picture.ActiveSelf());
    level.SetValue(1);
    trigger.OnLevelStart();
    EXPECT_TRUE(picture.ActiveSelf());
}
