/*
 * Checks the Input system inside a ticking world, first with gestures played from a script, then
 * with SDL events passed to HandleEvent. Each tick moves Input on by one frame. The tests then
 * read the touches as text such as "0:Began@10,10", and the primary pointer as down, held and up
 * flags. Script frames count from 1, so a gesture at frame 1 begins in the first tick, while SDL
 * events wait for the tick that follows them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "InputTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using namespace InputTest;
using Strings = std::vector<std::string>;

namespace {

struct ScriptedWorld : ::testing::Test {
    World world{TestSupport::QuietWorld()};
    ScriptedInput* script = nullptr;
    // Must stay the last member: its initializer calls Install, which uses world and sets script.
    // Were script declared after it, its own nullptr initializer would wipe the pointer again.
    Input& input = Install();

    Input& Install() {
        auto source = std::make_unique<ScriptedInput>();
        // Taken before the move, which empties `source`. Input owns the object from then on, so
        // the pointer is good only while this source stays installed.
        script = source.get();
        Input& in = world.AddSystem<Input>(std::move(source));
        in.SetScreenSize({1000, 2000});
        return in;
    }
    // The primary pointer's state as "down held up".
    std::string Primary() const {
        return std::string(input.PointerDown() ? "D" : "-") + (input.PointerHeld() ? "H" : "-") +
               (input.PointerUp() ? "U" : "-");
    }
};

}  // namespace

TEST_F(ScriptedWorld, PrimaryPointerGoesDownIsHeldAndGoesUp) {
    // Begins in frame 2 and lasts two frames, so it is held in frame 3 and lifted in frame 4.
    script->Hold(ScriptTime::Frames(2), Vector2(100, 200), ScriptTime::Frames(2));
    Strings seen;
    for (int i = 0; i < 5; ++i) {
        world.Tick();
        seen.push_back(Primary());
    }
    EXPECT_EQ(seen, (Strings{"---", "DH-", "-H-", "--U", "---"}));
    // The position outlives the touch: the last frame has no pointer, yet the old place is still
    // reported.
    EXPECT_EQ(input.PointerPosition(), Vector2(100, 200));
}

TEST_F(ScriptedWorld, OnlyTheFirstTouchIsThePrimaryPointer) {
    script
        ->Hold(ScriptTime::Frames(1), Vector2(10, 10), ScriptTime::Frames(3))  // primary, up at frame 4
        .Hold(ScriptTime::Frames(2), Vector2(20, 20), ScriptTime::Frames(4))   // second finger, up at 6
        .Tap(ScriptTime::Frames(5), Vector2(30, 30));                          // begins while the second is down
    Strings seen;
    for (int i = 0; i < 6; ++i) {
        world.Tick();
        seen.push_back(Primary());
    }
    // In frame 5 the second finger is still down but is passed over. The primary role goes to a
    // finger that begins once the old primary has ended, here the third.
    EXPECT_EQ(seen, (Strings{"DH-", "-H-", "-H-", "--U", "DH-", "--U"}));
    EXPECT_EQ(input.PointerPosition(), Vector2(30, 30)) << "the primary is now the third finger";
}

TEST_F(ScriptedWorld, SwitchingInputOffCancelsTouchesAndHidesFingersUntilLifted) {
    script
        ->Hold(ScriptTime::Frames(1), Vector2(10, 10), ScriptTime::Frames(10))  // down across the switch
        .Hold(ScriptTime::Frames(3), Vector2(20, 20), ScriptTime::Frames(3));   // begins while off
    world.Tick();                                                               // 1: finger 0 begins
    // Takes effect in the next tick, where the touch already down is reported once as Canceled.
    // For the primary pointer that counts as going up.
    input.SetEnabled(false);
    world.Tick();  // 2
    EXPECT_EQ(Describe(input), (Strings{"0:Canceled@10,10"}));
    EXPECT_EQ(Primary(), "--U");
    world.Tick();  // 3: finger 1 begins, unseen
    EXPECT_TRUE(input.Touches().empty());
    input.SetEnabled(true);
    // Switching input back on does not revive fingers already down. They stay hidden until lifted,
    // so no touch appears without a Began.
    world.Tick();  // 4: both still down and hidden
    EXPECT_TRUE(input.Touches().empty());
    EXPECT_EQ(Primary(), "---");
    world.Tick(2);  // 6: finger 1 lifted, unseen
    EXPECT_TRUE(input.Touches().empty());
    // Gestures may be added while the script plays, as long as their frame is still to come.
    script->Tap(ScriptTime::Frames(7), Vector2(30, 30));
    world.Tick();  // 7: a new finger is seen again
    // The id is 1 because the first finger, hidden but down until frame 11, still occupies id 0.
    EXPECT_EQ(Describe(input), (Strings{"1:Began@30,30"}));
    EXPECT_EQ(Primary(), "DH-");
}

TEST_F(ScriptedWorld, SamplesOncePerFrameWhoeverAsksFirst) {
    script->Tap(ScriptTime::Frames(1), Vector2(5, 5));
    world.Tick();
    // A real second sample would move the script on and turn Began into another phase.
    input.Sample(world);  // asked again in the same frame: the frame stays as it was
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(Describe(input), (Strings{"0:Began@5,5"}));
    EXPECT_THROW(input.GetTouch(1), IndexError);
}

// ---- the device source, fed SDL events the way the app shell pumps them (no window: points are pixels)

namespace {

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not pixels, with y growing
// downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event WindowEvent(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

struct DeviceWorld : ::testing::Test {
    World world{TestSupport::QuietWorld()};
    Input& input = world.AddSystem<Input>();
    // There is no window to ask, so the size has to arrive as an event before any other: flipping
    // y and scaling finger fractions both depend on it.
    void SetUp() override { input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 800)); }
};

}  // namespace

TEST_F(DeviceWorld, TheLeftMouseButtonIsATouchWithTheOriginAtTheBottomLeft) {
    EXPECT_EQ(input.ScreenSize(), Vector2(400, 800));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));  // not a pointer
    world.Tick();
    // SDL measures y from the top, so 50 becomes 800 - 50 = 750.
    EXPECT_EQ(Describe(input), (Strings{"0:Began@100,750"}));
    EXPECT_TRUE(input.PointerDown());
    input.HandleEvent(MouseMotion(110, 70));
    world.Tick();
    EXPECT_EQ(Describe(input), (Strings{"0:Moved@110,730"}));
    // The mouse went 20 pixels down the screen, which is -20 with the origin at the bottom.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(10, -20));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 110, 70));
    world.Tick();
    EXPECT_EQ(Describe(input), (Strings{"0:Ended@110,730"}));
    EXPECT_TRUE(input.PointerUp());
}

TEST_F(DeviceWorld, FingersAreTouchesAndMouseEchoesOfThemAreIgnored) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.25f, 0.25f));
    // The echo lies exactly where the finger does: 0.25 of 400 by 800 is 100, 200. Only the device
    // id tells that it is no second pointer.
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 43, 0.5f, 1.0f, SDL_MOUSE_TOUCHID));  // a finger made from the mouse
    world.Tick();
    EXPECT_EQ(Describe(input), (Strings{"0:Began@100,600"}));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    input.HandleEvent(Finger(SDL_FINGERMOTION, 42, 0.25f, 0.5f));
    world.Tick();
    // SDL's finger ids 42 and 7 become the small ids 0 and 1, in the order the fingers went down.
    EXPECT_EQ(Describe(input), (Strings{"0:Moved@100,400", "1:Began@200,400"}));
    input.HandleEvent(Finger(SDL_FINGERUP, 42, 0.25f, 0.5f));
    input.HandleEvent(Finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f));  // a finger that went down before we listened
    world.Tick();
    EXPECT_EQ(Describe(input), (Strings{"0:Ended@100,400", "1:Stationary@200,400"}));
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld()) << "the second finger does not become the primary pointer";
}

TEST_F(DeviceWorld, ATapShorterThanAFrameIsNotLost) {
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 20, 20));  // a second tap, also between two frames
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 20, 20));
    Strings seen;
    // A press and its release cannot share a frame, and the second tap waits for the first to end.
    // The four events therefore spread over four ticks, and the fifth is empty.
    for (int i = 0; i < 5; ++i) {
        world.Tick();
        for (const std::string& s : Describe(input)) seen.push_back(s);
    }
    EXPECT_EQ(seen, (Strings{"0:Began@10,790", "0:Ended@10,790", "0:Began@20,780", "0:Ended@20,780"}));
}

TEST_F(DeviceWorld, LosingFocusCancelsEveryPointer) {
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    world.Tick();
    input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    input.HandleEvent(MouseMotion(30, 30));  // still pressed on the device, but no longer a touch
    world.Tick();
    // Both touches keep their last position: the motion to 30, 30 came after the focus was lost
    // and is not applied.
    EXPECT_EQ(Describe(input), (Strings{"0:Canceled@10,790", "1:Canceled@200,400"}));
    // The late release belongs to a touch that is already canceled, so it must not produce another
    // ending.
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 30, 30));
    world.Tick();
    EXPECT_TRUE(input.Touches().empty());
}

TEST_F(DeviceWorld, AKeyIsDownInTheFrameAfterItsEventAndHeldRepeatsDoNotCountAgain) {
    auto key = [](SDL_Scancode code, Uint8 repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    };
    input.HandleEvent(key(SDL_SCANCODE_AC_BACK, 0));
    world.Tick();
    EXPECT_TRUE(input.KeyDown(SDL_SCANCODE_AC_BACK));
    EXPECT_FALSE(input.KeyDown(SDL_SCANCODE_ESCAPE));
    input.HandleEvent(key(SDL_SCANCODE_AC_BACK, 1));  // held: the system repeats it
    world.Tick();
    // No key-up was sent, so the key still counts as pressed on the device. KeyDown reports only
    // the frame of the first press, not the repeat.
    EXPECT_FALSE(input.KeyDown(SDL_SCANCODE_AC_BACK));
}
