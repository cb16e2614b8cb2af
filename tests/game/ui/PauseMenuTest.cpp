// The pause menu's components through the real lifecycle: the stored switches, the pause button,
// the on/off buttons, the time-scale pause, the group hide, the press effect, the canvas set-up and
// the platform's shortcuts (keys from a script, focus from the app focus service).
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/services/AppFocus.h"
#include "engine/services/Settings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonPressedDisplacement.h"
#include "game/ui/CanvasRenderMode.h"
#include "game/ui/PauseBehaviour.h"
#include "game/ui/PauseMangerBehaviour.h"
#include "game/ui/PauseShortcuts.h"
#include "game/ui/ToggleButtonBehaviour.h"
#include "game/ui/ToggleHideUI.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// The tests drive the pause components directly or by ticking a world whose settings live in a
// folder of the test's own. Manager() assembles a pause manager around the fixture's signals,
// sprites and switches, so the outcome can be read from isOpen, the opens and closes counters and
// the button's image. The Shortcuts fixture adds input and app focus, and routes the shortcut's
// toggle event into the manager's click handler, so key presses and focus changes are judged by
// the same counters.
std::filesystem::path FreshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("dunkdash-pause-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

struct PauseFixture : ::testing::Test {
    // Declared ahead of settings, which is built from it. The test name and process id keep tests
    // running at the same time in separate folders.
    std::filesystem::path data = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    World world{TestSupport::QuietWorld({.frameTime = 0.1})};
    Settings& settings = world.AddSystem<Settings>(world.log(), data);
    Texture2D pixels{1, 1};
    // All six sprites share one texture, because the tests tell them apart by address and not by
    // their pixels.
    Sprite up{&pixels}, down{&pixels}, on{&pixels}, off{&pixels}, pressed{&pixels}, other{&pixels};
    Signal opened, closed;
    SharedBool isOpen, audio, vibration;
    ConstBool hideOnEnd;
    int opens = 0, closes = 0;

    PauseFixture() {
        opened.AddListener([this] { ++opens; });
        closed.AddListener([this] { ++closes; });
        audio.SetInitialValue(true);
        vibration.SetInitialValue(true);
        hideOnEnd.value = true;
    }
    ~PauseFixture() override { std::filesystem::remove_all(data); }

    // The manager on its own object, with the pause button's image on another; Awake reads the
    // stored switches, as when the scene loads.
    PauseMangerBehaviour& Manager() {
        Image& button = world.CreateObject("PauseButton").AddComponent<Image>();
        GameObject& object = world.CreateObject("Pause");
        // The object stays inactive while the component is added and wired, so Awake waits for
        // SetActive(true) below and finds its fields set.
        object.SetActive(false);
        auto& manager = object.AddComponent<PauseMangerBehaviour>();
        manager.onOpenPanel = &opened;
        manager.onClosePanel = &closed;
        manager.isOpen = &isOpen;
        manager.AudioStatus = &audio;
        manager.VibrationStatus = &vibration;
        manager.isToHideOnEndScreen = &hideOnEnd;
        manager.spritePauseUp = &up;
        manager.spritePauseDown = &down;
        manager.imageButtonPause = Handle<Image>(button);
        object.SetActive(true);
        return manager;
    }
};

}  // namespace

TEST_F(PauseFixture, TheSwitchesLoadFromTheStoredSettingsWhereOnlyOneMeansOn) {
    struct Case {
        const char* what;
        std::optional<int> audioStored, vibrationStored;  // none: no key
        bool audioOn, vibrationOn;
    };
    // A missing key leaves a switch on, while a stored value other than 1 turns it off. The last
    // two cases give the two switches different results, so a load that mixed up the keys would
    // fail.
    for (const Case& c : {Case{"fresh install", {}, {}, true, true}, Case{"both off", 0, 0, false, false},
                          Case{"2 reads as off", 2, 1, false, true}, Case{"-1 reads as off", -1, {}, false, true}}) {
        // The cases share one settings store, so the keys of the previous case have to go first.
        settings.Delete("audioON");
        settings.Delete("vibrationON");
        if (c.audioStored) settings.Set("audioON", *c.audioStored);
        if (c.vibrationStored) settings.Set("vibrationON", *c.vibrationStored);
        audio.SetValue(!c.audioOn);  // the opposite, so that the load has to write
        vibration.SetValue(!c.vibrationOn);
        int notified = 0;
        // Added after the values were reset above, so notified counts only the change made by the
        // load.
        ListenerId id = audio.AddChangeListener([&](bool) { ++notified; });
        Manager();
        EXPECT_EQ(audio.Value(), c.audioOn) << c.what;
        EXPECT_EQ(vibration.Value(), c.vibrationOn) << c.what;
        EXPECT_EQ(notified, 1) << c.what << ": the load notifies the sound player";
        // The listener holds a reference to notified, which ends with this pass, and a later pass
        // changes audio again.
        audio.RemoveChangeListener(id);
    }
}

TEST_F(PauseFixture, TwoClicksOpenThenCloseWithTheMatchingSpriteAndSignal) {
    PauseMangerBehaviour& manager = Manager();
    manager.ClickedPauseButton();
    EXPECT_TRUE(isOpen.Value());
    EXPECT_EQ(manager.imageButtonPause->sprite.Get(), &down);
    EXPECT_EQ(manager.GetPauseButtonSprite(), &down);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(closes, 0);
    // isOpen is true by now, so the same call takes the closing path. The opens count staying at 1
    // shows that the open signal is not raised a second time.
    manager.ClickedPauseButton();
    EXPECT_FALSE(isOpen.Value());
    EXPECT_EQ(manager.imageButtonPause->sprite.Get(), &up);
    EXPECT_EQ(manager.GetPauseButtonSprite(), &up);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(closes, 1);
}

TEST_F(PauseFixture, SaveStoresBothSwitchesAndANewLaunchReadsThemBack) {
    PauseMangerBehaviour& manager = Manager();
    audio.SetValue(false);
    manager.Save();
    // The default of -1 tells a missing key from a stored 0, so reading 0 means that Save wrote
    // it.
    EXPECT_EQ(settings.Get("audioON", -1), 0);
    EXPECT_EQ(settings.Get("vibrationON", -1), 1);

    vibration.SetValue(false);
    EXPECT_EQ(settings.Get("vibrationON", -1), 1) << "only Save writes";
    manager.Save();
    // Both switches go back on, so the false values expected at the end can come only from the
    // load.
    audio.SetValue(true);
    vibration.SetValue(true);
    World next{TestSupport::QuietWorld({.frameTime = 0.1})};  // the next launch on the same data
    // A second settings system on the same folder starts from what Save left there, which shows
    // that the values outlive the first system's memory.
    next.AddSystem<Settings>(next.log(), data);
    GameObject& object = next.CreateObject("Pause");
    object.SetActive(false);
    // Only the two switches are wired here: loading them needs none of the signals, sprites or
    // images.
    auto& reloaded = object.AddComponent<PauseMangerBehaviour>();
    reloaded.AudioStatus = &audio;
    reloaded.VibrationStatus = &vibration;
    object.SetActive(true);
    EXPECT_FALSE(audio.Value());
    EXPECT_FALSE(vibration.Value());
}

TEST_F(PauseFixture, HideOnEndScreenHidesThePauseButtonOnlyWhenConfigured) {
    PauseMangerBehaviour& manager = Manager();
    GameObject& button = manager.imageButtonPause->gameObject();
    // The variable changes between two calls on the same manager, so it has to be read at each
    // call and not kept from Awake.
    hideOnEnd.value = false;
    manager.HideOnEndScreen();
    EXPECT_TRUE(button.ActiveSelf());
    hideOnEnd.value = true;
    manager.HideOnEndScreen();
    EXPECT_FALSE(button.ActiveSelf());
}

TEST_F(PauseFixture, AToggleButtonFlipsItsVariableAndItsSpriteFollowsOnlyOnUpdate) {
    GameObject& object = world.CreateObject("Sound");
    auto& image = object.AddComponent<Image>();
    auto& button = object.AddComponent<Button>();
    // Two other sprites are filled in beforehand, so the checks can tell a change to pressedSprite
    // alone from a replacement of the whole state.
    SpriteState authored;
    authored.highlightedSprite = &other;
    authored.disabledSprite = &other;
    button.SetSpriteState(authored);
    auto& toggle = object.AddComponent<ToggleButtonBehaviour>();
    toggle.onSprite = &on;
    toggle.offSprite = &off;
    toggle.pressedSprite = &pressed;
    // The fixture starts audio as true, which is why the first sprite expected is the on sprite.
    toggle.toggleVariable = &audio;
    world.Tick();  // before the first frame: set-up, then the sprite

    EXPECT_EQ(button.transition, ButtonTransition::SpriteSwap);
    EXPECT_EQ(button.spriteState.pressedSprite.Get(), &pressed);
    EXPECT_EQ(button.spriteState.highlightedSprite.Get(), &other) << "the other sprites stay";
    EXPECT_EQ(button.spriteState.disabledSprite.Get(), &other);
    EXPECT_EQ(image.sprite.Get(), &on);

    toggle.Toggle();
    EXPECT_FALSE(audio.Value());
    EXPECT_EQ(image.sprite.Get(), &on) << "Toggle leaves the sprite to UpdateSprite";
    toggle.UpdateSprite();
    EXPECT_EQ(image.sprite.Get(), &off);
    toggle.Toggle();
    toggle.UpdateSprite();
    EXPECT_TRUE(audio.Value());
    EXPECT_EQ(image.sprite.Get(), &on);
}

TEST_F(PauseFixture, PausingStopsGameTimeAndScaledTweensButNotRealTimeOnesAndResumesAtExactlyOne) {
    auto& tweens = world.AddSystem<Tweens>();
    auto& pause = world.CreateObject("Pause").AddComponent<PauseBehaviour>();
    float scaled = 0, real = 0;
    // Both tweens run linearly from 0 to 1 over one second, so each value equals the seconds
    // passed on its own clock.
    tweens
        .Float(
            nullptr, [&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1)
        .SetEase(Ease::Linear);
    tweens
        .Float(
            nullptr, [&] { return real; }, [&](float v) { real = v; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetClock(TweenClock::Real);
    // A scale other than 1 before the pause makes it visible whether resuming restores the old
    // value or sets 1.
    world.time().SetTimeScale(0.5f);
    pause.SetPauseState(true);
    EXPECT_EQ(world.time().TimeScale(), 0.0f);
    double before = world.time().TimeSinceStartPrecise();
    world.Tick(5);
    EXPECT_EQ(world.time().TimeSinceStartPrecise(), before);
    EXPECT_EQ(scaled, 0.0f);
    // Five frames of 0.1 s take the real-time tween to about 0.5, so 0.3 leaves a margin.
    EXPECT_GT(real, 0.3f);
    pause.SetPauseState(false);
    EXPECT_EQ(world.time().TimeScale(), 1.0f) << "not the 0.5 from before the pause";
    world.Tick(3);
    // Three frames at full speed bring the scaled tween to about 0.3, which shows that it carries
    // on after the pause.
    EXPECT_GT(scaled, 0.1f);
}

TEST_F(PauseFixture, ToggleHideUIHidesEveryDescendantAndShowsThemAllAgainWhileItsOwnObjectFadesByColour) {
    GameObject& holder = world.CreateObject("Hud");
    auto& ownImage = holder.AddComponent<Image>();
    GameObject& label = world.CreateObject("Label");
    label.transform().SetParent(&holder.transform());
    // The text sits on a child of the holder, so the colour fade has to reach below the
    // component's own object.
    auto& ownText = label.AddComponent<Text>();
    GameObject& group = world.CreateObject("Group");
    GameObject& child = world.CreateObject("Child");
    GameObject& grandchild = world.CreateObject("Grandchild");
    child.transform().SetParent(&group.transform());
    grandchild.transform().SetParent(&child.transform());
    grandchild.SetActive(false);  // hidden before: shown again with the rest
    auto& hide = holder.AddComponent<ToggleHideUI>();
    // The holder is listed among the objects to hide although the component sits on it.
    // Deactivating it would take away the very thing the player taps to bring the interface back,
    // so it goes by colour instead.
    hide.images = {Handle<GameObject>(group), Handle<GameObject>(holder)};
    EXPECT_TRUE(hide.state);

    hide.Toggle();
    EXPECT_FALSE(hide.state);
    for (GameObject* o : {&group, &child, &grandchild}) EXPECT_FALSE(o->ActiveSelf()) << o->Name();
    EXPECT_TRUE(holder.ActiveSelf()) << "its own object stays tappable";
    EXPECT_EQ(ownImage.color, (Color{0, 0, 0, 0}));
    EXPECT_EQ(ownText.color, (Color{0, 0, 0, 0}));

    hide.Toggle();
    for (GameObject* o : {&group, &child, &grandchild}) EXPECT_TRUE(o->ActiveSelf()) << o->Name();
    EXPECT_EQ(ownImage.color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(ownText.color, (Color{0, 0, 0, 1}));
    // SetState takes the wanted state, where Toggle inverts the current one.
    hide.SetState(false);
    EXPECT_FALSE(child.ActiveSelf());
}

TEST_F(PauseFixture, APressShiftsTheTextOnlyOnAnInteractableButtonAndTheReleaseRestoresItExactly) {
    GameObject& object = world.CreateObject("Resume");
    object.AddComponent<RectTransform>();
    auto& button = object.AddComponent<Button>();
    GameObject& text = world.CreateObject("Label");
    text.transform().SetParent(&object.transform());
    auto& rect = text.AddComponent<RectTransform>();
    // These values are exact in binary, and so are the sums with the offsets, so the equality
    // checks need no tolerance.
    text.transform().SetLocalPosition({3.5f, -2.25f, 0.5f});
    auto& press = object.AddComponent<ButtonPressedDisplacement>();
    press.textRect = Handle<RectTransform>(rect);
    press.offsetX = 2;
    // The tick lets the component record the rest position in pos, which Down and Up work from.
    world.Tick();
    const Vector3 rest{3.5f, -2.25f, 0.5f};
    EXPECT_EQ(press.pos, rest);

    button.SetInteractable(false);
    press.Down();
    EXPECT_EQ(text.transform().LocalPosition(), rest);
    button.SetInteractable(true);
    press.Down();
    // From the rest position, x goes from 3.5 to 5.5 and y from -2.25 to -6.25, while z keeps its
    // value.
    EXPECT_EQ(text.transform().LocalPosition(), (Vector3{5.5f, -6.25f, 0.5f})) << "right 2, down the default 4";
    press.Up();
    EXPECT_EQ(text.transform().LocalPosition(), rest);
}

TEST_F(PauseFixture, CanvasRenderModePutsItsCanvasBeforeTheMainCamera) {
    GameObject& eye = world.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    auto& camera = eye.AddComponent<Camera>();
    GameObject& object = world.CreateObject("Hints");
    auto& canvas = object.AddComponent<Canvas>();
    // No tick comes before the checks, so the set-up happens as the component is added. The tagged
    // camera and the canvas are therefore made first.
    object.AddComponent<CanvasRenderMode>();
    EXPECT_EQ(canvas.renderMode, RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas.worldCamera.Get(), &camera);
}

namespace {

struct Shortcuts : PauseFixture {
    Input& input = world.AddSystem<Input>();
    AppFocus& focus = world.AddSystem<AppFocus>();
    // Built by the fixture's helper before pauseButton, whose initialiser reaches through the
    // manager's image to the object that gets the Button. Image and Button share that object, so
    // deactivating it takes away both.
    PauseMangerBehaviour& manager = Manager();
    Button& pauseButton = manager.imageButtonPause->gameObject().AddComponent<Button>();
    // Unlike the manager, this component is added to an active object and gets its fields
    // afterwards, in the constructor body, before a test ticks the world.
    PauseShortcuts& shortcuts = world.CreateObject("Shortcuts").AddComponent<PauseShortcuts>();

    Shortcuts() {
        shortcuts.pauseButton = Handle<Button>(pauseButton);
        shortcuts.isOpen = &isOpen;
        shortcuts.onTogglePause.Add([this] { manager.ClickedPauseButton(); });
    }
    void Keys(ScriptedInput script) { input.SetSource(std::make_unique<ScriptedInput>(std::move(script))); }
};

}  // namespace

TEST_F(Shortcuts, EscapeAndTheBackKeyOpenAndCloseTheMenuWhileThePauseButtonIsThere) {
    // The presses fall on every second frame, so each Tick(2) below takes in exactly one: frame 2
    // opens the menu, frame 4 closes it, and the other three must have no effect.
    Keys(ScriptedInput()
             .Key(ScriptTime::Frames(2), SDL_SCANCODE_ESCAPE)
             .Key(ScriptTime::Frames(4), SDL_SCANCODE_AC_BACK)
             .Key(ScriptTime::Frames(6), SDL_SCANCODE_SPACE)
             .Key(ScriptTime::Frames(8), SDL_SCANCODE_ESCAPE)
             .Key(ScriptTime::Frames(10), SDL_SCANCODE_ESCAPE));
    world.Tick(2);
    EXPECT_TRUE(isOpen.Value());
    world.Tick(2);
    EXPECT_FALSE(isOpen.Value());
    world.Tick(2);
    EXPECT_FALSE(isOpen.Value()) << "other keys do nothing";
    pauseButton.SetInteractable(false);
    world.Tick(2);
    EXPECT_FALSE(isOpen.Value()) << "not while the pause button cannot be pressed";
    // Interactable again, so at frame 10 only the inactive object can be what blocks the press.
    pauseButton.SetInteractable(true);
    pauseButton.gameObject().SetActive(false);  // the end screen
    world.Tick(2);
    EXPECT_FALSE(isOpen.Value());
    // The totals also rule out an extra open and close inside one pair of ticks, which looking at
    // isOpen alone would miss.
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(closes, 1);
}

TEST_F(Shortcuts, LosingFocusOpensTheMenuAndComingBackLeavesItOpen) {
    world.Tick();
    // No tick follows, so the menu has to open within the SetFocus call itself.
    focus.SetFocus(false);
    EXPECT_TRUE(isOpen.Value());
    focus.SetFocus(true);
    EXPECT_TRUE(isOpen.Value()) << "the player closes it";
    // The shortcut's event only toggles, so it must not be raised while the menu is open, or this
    // second loss would close it.
    focus.SetFocus(false);
    EXPECT_TRUE(isOpen.Value()) << "losing focus again does not close it";
    EXPECT_EQ(opens, 1);

    // This click closes the menu, so the checks that follow start from a closed one.
    manager.ClickedPauseButton();
    pauseButton.gameObject().SetActive(false);
    focus.SetFocus(true);
    focus.SetFocus(false);
    EXPECT_FALSE(isOpen.Value()) << "no pause while no level runs";
    shortcuts.gameObject().SetActive(false);
    // With the button available again, only the inactive shortcuts object is left to keep the menu
    // shut.
    pauseButton.gameObject().SetActive(true);
    focus.SetFocus(true);
    focus.SetFocus(false);
    EXPECT_FALSE(isOpen.Value()) << "a disabled component listens no more";
}

// The camera's introduction and the end panel hide the pause button; a fade leaves it shown but
// not interactable. A player who looks away then must still come back to a paused game.
TEST_F(Shortcuts, FocusLostWhileThePauseButtonCannotBePressedOpensTheMenuAsSoonAsItCan) {
    struct Case {
        const char* when;
        bool hidden;
        bool backBeforeThen;
    };
    const Case cases[] = {
        {"the introduction (button hidden)", true, false},
        {"a fade (button shown, not interactable)", false, false},
        {"the introduction, the player back before it ends", true, true},
        {"a fade, the player back before it ends", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // The cases share one world, and a case may end with the menu open and focus lost. The
        // menu is closed and focus given back before opens is reset, so the count covers this case
        // alone.
        if (isOpen.Value()) manager.ClickedPauseButton();
        focus.SetFocus(true);
        opens = 0;
        // The button can be unavailable in two ways, by an inactive object or by being shown but
        // not interactable, and the same result is expected from both.
        auto setAvailable = [&](bool available) {
            if (c.hidden)
                pauseButton.gameObject().SetActive(available);
            else
                pauseButton.SetInteractable(available);
        };
        setAvailable(false);
        world.Tick();
        focus.SetFocus(false);
        // Thirty frames of 0.1 s make three seconds, over which the lost focus has to be
        // remembered without opening the menu.
        world.Tick(30);
        EXPECT_FALSE(isOpen.Value()) << "nothing to pause yet";
        // Coming back cancels the remembered loss, so in these cases the menu stays closed once
        // the button is available.
        if (c.backBeforeThen) focus.SetFocus(true);
        setAvailable(true);
        // A single frame is all the delay allowed between the button becoming available and the
        // menu opening.
        world.Tick();
        EXPECT_EQ(isOpen.Value(), !c.backBeforeThen);
        EXPECT_EQ(opens, c.backBeforeThen ? 0 : 1);
        // In the cases where the menu opened, focus is still lost during these frames. The
        // remembered loss has to be used up by the first opening, since toggling on each frame
        // would close and reopen the menu and take opens past 1.
        world.Tick(5);
        EXPECT_EQ(opens, c.backBeforeThen ? 0 : 1) << "opened once";
    }
}
