/*
 * Translates SDL events into queued pointer actions and a list of pressed scancodes, then replays
 * them when a frame is sampled. HandleEvent only records: it converts the position at once, with
 * the screen size of that moment, and picks the key that ties one pointer's events together.
 * Sample drains the queue from the front and stops at the first action the tracker cannot take
 * yet, so order survives across frames. Key presses bypass that queue, so a waiting pointer does
 * not delay them.
 */
#include "engine/input/detail/DeviceInput.h"

#include <SDL.h>

namespace Engine {

namespace {

// Mouse positions are window points with the origin at the top left; the screen is in pixels.
Vector2 MousePixels(Uint32 windowId, int x, int y, Vector2 screen) {
    Vector2 points(x, y);
    // The scale stays 1 when the window is not found or has no size, which also keeps the division
    // away from zero. For a 400 x 800 window on an 800 x 1600 screen the scale is 2: a click at
    // (100, 200) becomes (200, 400), then (200, 1200) once y is flipped.
    Vector2 scale(1);
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) scale = screen / Vector2(w, h);
    }
    Vector2 pixels = points * scale;
    return {pixels.x, screen.y - pixels.y};
}

// Finger positions are normalised to the window, origin at the top left.
Vector2 FingerPixels(const SDL_TouchFingerEvent& finger, Vector2 screen) {
    return {finger.x * screen.x, (1.0f - finger.y) * screen.y};
}

}  // namespace

void DeviceInput::HandleEvent(const SDL_Event& event, Vector2 screen) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            Enqueue(event.type == SDL_MOUSEBUTTONDOWN ? Action::Press : Action::Release, kMouseKey,
                    MousePixels(event.button.windowID, event.button.x, event.button.y, screen));
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            Enqueue(Action::Move, kMouseKey,
                    MousePixels(event.motion.windowID, event.motion.x, event.motion.y, screen));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& finger = event.tfinger;
            if (finger.touchId == SDL_MOUSE_TOUCHID) return;
            PointerTracker::Key key = FingerKey(finger.touchId, finger.fingerId, event.type == SDL_FINGERDOWN);
            if (key < 0) return;  // motion or lift of a finger that went down before we listened
            Action action = event.type == SDL_FINGERDOWN ? Action::Press
                            : event.type == SDL_FINGERUP ? Action::Release
                                                         : Action::Move;
            Enqueue(action, key, FingerPixels(finger, screen));
            // The queued release carries its own key, so the entry can go before the release is
            // applied. A new touch that reuses the same SDL ids then gets a fresh key and does not
            // have to wait for the old touch to leave.
            if (event.type == SDL_FINGERUP) ForgetFinger(finger.touchId, finger.fingerId);
            return;
        }
        case SDL_KEYDOWN:
            if (!event.key.repeat) _keys.push_back(event.key.keysym.scancode);
            return;
        case SDL_WINDOWEVENT:
            // The cancel takes its place in the queue: presses queued before it are applied and
            // then canceled, later ones survive. Its key and position are not read.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Enqueue(Action::CancelAll, 0, Vector2(0));
            return;
        case SDL_APP_WILLENTERBACKGROUND: Enqueue(Action::CancelAll, 0, Vector2(0)); return;
        default: return;
    }
}

void DeviceInput::Sample(const InputFrame&, PointerTracker& pointers) {
    // When a press and its release arrive between two samples, the press is applied, the release
    // is refused and applied stays 1. The release is then at the front for the next sample.
    size_t applied = 0;
    while (applied < _queue.size() && Apply(_queue[applied], pointers)) ++applied;
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(applied));
}

void DeviceInput::SampleKeys(const InputFrame&, std::vector<int>& pressed) {
    // Appends, so presses already in the list stay; clearing afterwards reports each press once.
    pressed.insert(pressed.end(), _keys.begin(), _keys.end());
    _keys.clear();
}

bool DeviceInput::Apply(const Queued& event, PointerTracker& pointers) {
    switch (event.action) {
        case Action::Press:
            // A key lifted in this frame still has its touch, so a quick second press of the mouse
            // button starts a frame later.
            if (!pointers.CanPress(event.key)) return false;
            pointers.Press(event.key, event.position);
            return true;
        case Action::Move: pointers.Move(event.key, event.position); return true;
        case Action::Release:
            // A release whose key has no touch is not held back; the tracker drops it, so it
            // cannot block the queue.
            if (!pointers.CanRelease(event.key)) return false;
            pointers.Release(event.key, event.position);
            return true;
        case Action::CancelAll: pointers.CancelAll(); return true;
    }
    return true;
}

PointerTracker::Key DeviceInput::FingerKey(int64_t touchId, int64_t fingerId, bool pressing) {
    for (const Finger& f : _fingers)
        if (f.touchId == touchId && f.fingerId == fingerId) return f.key;
    if (!pressing) return -1;
    // Keys count up from 1, which keeps them apart from the mouse's 0 and from the -1 for an
    // unknown finger.
    _fingers.push_back({touchId, fingerId, _nextKey});
    return _nextKey++;
}

void DeviceInput::ForgetFinger(int64_t touchId, int64_t fingerId) {
    std::erase_if(_fingers, [&](const Finger& f) { return f.touchId == touchId && f.fingerId == fingerId; });
}

}  // namespace Engine
