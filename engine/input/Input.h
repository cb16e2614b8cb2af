#pragma once
// Face of engine/input: game code includes Input.h (and ScriptedInput.h to play a script); the
// device reader and pointer tracker in detail/ are the module's own.
// The pointer and the touches of the current frame, for game code and the interface:
// `world().Get<Input>()`.
//
// Sampled once per frame at step 1 (OnInput), from the device (DeviceInput, the default) or from
// a script (ScriptedInput). The primary pointer is the first touch: mouse button 0 on the desktop,
// the first finger on a touch screen. It goes down when a touch begins while no primary is held,
// and goes up when that touch ends; other fingers do not move it.
//
// Keys: KeyDown(scancode) is true in the frame in which the key went down (key repeat does not
// count again). The game reads the platform's back gestures this way: Escape on the desktop, the
// back key on Android (SDL_SCANCODE_AC_BACK). Keys are hidden like pointers while input is off.
//
// Switching input off (SetEnabled(false)) hides every pointer from the next sample on: touches
// that were down are reported once more, as Canceled, and fingers still down when input comes
// back stay hidden until they are lifted, so nothing appears to begin halfway.
//
// The app shell feeds every SDL event to HandleEvent; a window's size change also sets the screen
// size (the drawable's pixels), which turns SDL's positions into pixels and scripts' percentages
// into positions. Runs without a window set it with SetScreenSize, to the renderer's Screen size.
// Costs: a few small vectors reused from frame to frame.
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/InputSource.h"

namespace Engine {

class Input final : public System {
public:
    Input();  // reads the device
    explicit Input(std::unique_ptr<InputSource> source);

    // Pointers of the previous source are dropped; a held primary pointer goes up.
    // Returns the source it replaces, so that a wrapper (a recorder) can take it in.
    std::unique_ptr<InputSource> SetSource(std::unique_ptr<InputSource> source);
    InputSource& Source() const { return *_source; }

    // Every SDL event the app shell pumps.
    void HandleEvent(const SDL_Event& event);

    void OnInput(World& world) override { Sample(world); }
    // Samples this frame's pointers unless that is already done, so that systems reading input
    // at step 1 need not care about their order.
    void Sample(World& world);

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    // The primary pointer went down this frame / is down / went up this frame.
    bool PointerDown() const { return _pointerDown; }
    bool PointerHeld() const { return _primary >= 0; }
    bool PointerUp() const { return _pointerUp; }
    // Where the primary pointer is, or was last seen; pixels from the bottom left.
    Vector2 PointerPosition() const { return _pointerPosition; }

    // This frame's touches in the device's order, ended and canceled ones included.
    const std::vector<Touch>& Touches() const { return _touches; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // Checked: throws IndexError outside [0, TouchCount()).
    const Touch& GetTouch(int index) const;

    // The key with this SDL scancode went down this frame.
    bool KeyDown(int scancode) const;

    Vector2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vector2 pixels) { _screenSize = pixels; }

private:
    void Publish(const std::vector<Touch>& sampled);
    void TrackPrimary();
    bool Hidden(int fingerId) const;
    void SetHidden(int fingerId, bool hidden);

    std::unique_ptr<InputSource> _source;
    PointerTracker _pointers;
    std::vector<Touch> _touches;
    std::vector<int> _keysDown;  // scancodes, this frame
    std::vector<int> _hidden;    // finger ids kept from the game while input is or was switched off
    long long _sampledFrame = -1;
    bool _enabled = true;
    int _primary = -1;  // finger id of the primary pointer, -1 when none is down
    bool _pointerDown = false;
    bool _pointerUp = false;
    Vector2 _pointerPosition{0};
    Vector2 _screenSize{540, 960};
};

}  // namespace Engine
