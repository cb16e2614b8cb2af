/*
 * Plays scripted touches against a button and checks, frame by frame, which events it raises and
 * which state and sprite it shows. Each test first queues its gestures, then ticks the world; the
 * touches reach the button during those ticks, and its events raise the fixture's counters.
 * Gesture start frames count from the start of the world, not from the latest Tick, so the number
 * of ticks before each check has to match the script.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UiTestWorld.h"

using namespace Engine;
using namespace UiTest;

namespace {

// A 200 x 100 button in the middle of a 1080 x 1920 screen: x 440..640, y 910..1010.
struct ButtonFixture : ::testing::Test {
    // Has to stay first: the canvas is made from it, and the button from both, in the order the
    // members are declared.
    UiWorld ui;
    Canvas& canvas = ui.MakeCanvas();
    Button& button = ui.MakeButton(canvas, "play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    Counter clicks, presses, releases;

    // The counters are attached before a test adds handlers of its own. The test with the throwing
    // handler relies on this, as its click is counted before the throw.
    void SetUp() override {
        clicks.Attach(button.onClick);
        presses.Attach(button.onPress);
        releases.Attach(button.onRelease);
    }
    ScriptedInput& Script() { return ui.Script(); }
    // press, release, click counts as "p r c"
    std::string Counts() const {
        return std::to_string(presses.count) + " " + std::to_string(releases.count) + " " +
               std::to_string(clicks.count);
    }
};

const Vector2 kOnButton{540, 960};
// Outside on both axes: x is beyond 640 and y is below 910.
const Vector2 kOffButton{900, 300};

}  // namespace

TEST_F(ButtonFixture, ATapPressesReleasesAndClicks) {
    // The touch goes down in frame 2 and lifts in frame 3, which is why the first check stops
    // between the two.
    Script().Tap(ScriptTime::Frames(2), kOnButton);
    ui.world.Tick(2);
    EXPECT_EQ(Counts(), "1 0 0");
    ui.world.Tick();
    EXPECT_EQ(Counts(), "1 1 1");
    ui.world.Tick(3);
    EXPECT_EQ(Counts(), "1 1 1");
}

TEST_F(ButtonFixture, ClicksOnlyWhenLiftedOverTheButtonItPressed) {
    // The gestures lift in frames 4, 13 and 23, and the checks follow at frames 5, 15 and 25, each
    // before the next gesture begins.
    Script()
        .Drag(ScriptTime::Frames(1), kOnButton, kOffButton, ScriptTime::Frames(3))   // slides off: no click
        .Drag(ScriptTime::Frames(10), kOffButton, kOnButton, ScriptTime::Frames(3))  // slides on: never pressed it
        .Drag(ScriptTime::Frames(20), kOnButton, Vector2(600, 1000), ScriptTime::Frames(3));  // moves but stays on it
    ui.world.Tick(5);
    EXPECT_EQ(Counts(), "1 1 0");
    ui.world.Tick(10);
    EXPECT_EQ(Counts(), "1 1 0");
    ui.world.Tick(10);
    // The finger lifted at (600, 1000), still within 440..640 and 910..1010, so moving alone does
    // not cost the click.
    EXPECT_EQ(Counts(), "2 2 1");
}

TEST_F(ButtonFixture, ANonInteractableButtonReportsPressAndReleaseButDoesNotClick) {
    button.SetInteractable(false);
    Script().Tap(ScriptTime::Frames(1), kOnButton);
    ui.world.Tick(2);
    EXPECT_EQ(Counts(), "1 1 0");
    EXPECT_EQ(button.CurrentState(), SelectionState::Disabled);
}

TEST_F(ButtonFixture, ATouchCanceledBySwitchingInputOffReleasesWithoutAClick) {
    // Left alone, this touch would lift in frame 6. Input goes off after frame 2 and the test runs
    // to frame 8, so a click from the planned lift would show up as well.
    Script().Hold(ScriptTime::Frames(1), kOnButton, ScriptTime::Frames(5));
    ui.world.Tick(2);
    ui.input.SetEnabled(false);
    ui.world.Tick(6);
    EXPECT_EQ(Counts(), "1 1 0");
}

TEST_F(ButtonFixture, SpriteSwapShowsTheStateOnTheImage) {
    // Empty sprites are enough, as only their addresses are compared.
    Sprite normal, highlighted, pressed, selected, disabled;
    Image& image = *button.GetComponent<Image>();
    image.sprite = &normal;
    button.transition = ButtonTransition::SpriteSwap;
    button.SetSpriteState({&highlighted, &pressed, &selected, &disabled});
    // The sprite state has no entry for the normal state, which shows the image's own sprite.
    EXPECT_EQ(image.ActiveSprite(), &normal);

    Script()
        .Hold(ScriptTime::Frames(1), kOnButton, ScriptTime::Frames(2))              // pressed, then selected
        .Drag(ScriptTime::Frames(5), kOffButton, kOnButton, ScriptTime::Frames(2))  // hovers in: highlighted
        .Tap(ScriptTime::Frames(10), kOffButton);                                   // a press elsewhere deselects
    ui.world.Tick();
    EXPECT_EQ(image.ActiveSprite(), &pressed);
    EXPECT_EQ(ui.ui.SelectedGameObject(), &button.gameObject());
    ui.world.Tick(2);
    EXPECT_EQ(image.ActiveSprite(), &selected) << "lifted: the button stays selected";
    ui.world.Tick(2);  // frame 5: the second touch begins off the button, which it deselects
    EXPECT_EQ(ui.ui.SelectedGameObject(), nullptr);
    EXPECT_EQ(image.ActiveSprite(), &normal);
    ui.world.Tick(1);  // frame 6: half way, still off
    ui.world.Tick(1);  // frame 7: lifted on the button; the pointer left with it
    EXPECT_EQ(image.ActiveSprite(), &normal);
    // No Tick comes before the next check: the sprite must change within the call itself.
    button.SetInteractable(false);
    EXPECT_EQ(image.ActiveSprite(), &disabled);
    button.SetInteractable(true);
    EXPECT_EQ(image.ActiveSprite(), &normal);
    EXPECT_EQ(image.sprite.Get(), &normal) << "the swap never touches the image's own sprite";
}

TEST_F(ButtonFixture, AFingerSlidingOntoTheButtonHighlightsIt) {
    Sprite highlighted;
    button.transition = ButtonTransition::SpriteSwap;
    // The image has no sprite of its own here, so any state but highlighted shows null.
    button.spriteState.highlightedSprite = &highlighted;
    Image& image = *button.GetComponent<Image>();
    // Upwards through the button: y 660, 810, 960 (on it), 1110, lifted at 1260.
    Script().Drag(ScriptTime::Frames(1), Vector2(540, 660), Vector2(540, 1260), ScriptTime::Frames(4));
    // After frame 2 the finger is at y 810, still below the button's lower edge at 910. Frame 3
    // puts it at 960, and frame 4 at 1110, past the upper edge at 1010.
    ui.world.Tick(2);
    EXPECT_EQ(image.ActiveSprite(), nullptr);
    ui.world.Tick();
    EXPECT_EQ(button.CurrentState(), SelectionState::Highlighted);
    EXPECT_EQ(image.ActiveSprite(), &highlighted);
    ui.world.Tick();
    EXPECT_EQ(button.CurrentState(), SelectionState::Normal);
    EXPECT_EQ(clicks.count + presses.count, 0);
}

TEST_F(ButtonFixture, GameInputStillSeesEveryPressOverTheButton) {
    // Reads the input directly instead of through the interface, so a press that the button takes
    // must still count here.
    struct PressCounter : Script<PressCounter> {
        int presses = 0;
        void Update() override { presses += world().Get<Input>().PointerDown(); }
    };
    auto& counter = ui.world.CreateObject("jump").AddComponent<PressCounter>();
    Script().Tap(ScriptTime::Frames(2), kOnButton).Tap(ScriptTime::Frames(5), kOffButton);
    ui.world.Tick(6);
    EXPECT_EQ(counter.presses, 2);
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(ButtonFixture, AnErrorInAClickHandlerIsContainedAndLogged) {
    // Runs after the fixture's counter, which was attached first and so still reaches 1.
    button.onClick.Add([] { throw std::runtime_error("boom"); });
    Button& other = ui.MakeButton(canvas, "other", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    Counter otherClicks;
    otherClicks.Attach(other.onClick);
    // Both taps start in frame 1, so two fingers lift in frame 2 and the throw happens while the
    // other touch is handled in the same frame.
    Script().Tap(ScriptTime::Frames(1), kOnButton).Tap(ScriptTime::Frames(1), Vector2(50, 50));
    ui.world.Tick(2);
    EXPECT_EQ(clicks.count, 1) << "the list ran up to the call that threw";
    EXPECT_EQ(otherClicks.count, 1) << "the other touch was still handled";
    EXPECT_TRUE(ui.world.log().Contains("OnPointerClick", LogLevel::Error));
    EXPECT_TRUE(ui.world.log().Contains("boom", LogLevel::Error));
}
