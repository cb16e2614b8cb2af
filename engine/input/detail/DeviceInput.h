#pragma once
// Internal to engine/input; game and app code include Input.h instead.
// The device's pointers from SDL events: the left mouse button plays a finger (so every touch path
// can be played with a mouse), and each finger of a touch screen is a touch. Mouse events that SDL
// synthesises from fingers, and finger events it synthesises from the mouse, are ignored, so no
// press counts twice.
//
// Events are queued as the app shell pumps them and applied at the next sample, in order; an event
// that cannot land in this frame (the release of a tap shorter than a frame) waits, with everything
// after it, for the next frame. Losing focus or going to the background cancels every pointer.
// SDL's positions (top left origin, window points or normalised) become pixels from the bottom left.
#include <cstdint>
#include <vector>

#include "engine/input/InputSource.h"

namespace Engine {

class DeviceInput final : public InputSource {
public:
    void HandleEvent(const SDL_Event& event, Vector2 screenSize) override;
    void Sample(const InputFrame& frame, PointerTracker& pointers) override;
    // Keys pressed since the last sample (SDL_KEYDOWN without repeats).
    void SampleKeys(const InputFrame& frame, std::vector<int>& pressed) override;

private:
    enum class Action { Press, Move, Release, CancelAll };
    struct Queued {
        Action action;
        PointerTracker::Key key;
        Vector2 position;  // pixels, bottom left origin
    };
    struct Finger {
        int64_t touchId;
        int64_t fingerId;
        PointerTracker::Key key;
    };
    static constexpr PointerTracker::Key kMouseKey = 0;

    void Enqueue(Action action, PointerTracker::Key key, Vector2 position) {
        _queue.push_back({action, key, position});
    }
    PointerTracker::Key FingerKey(int64_t touchId, int64_t fingerId, bool pressing);
    void ForgetFinger(int64_t touchId, int64_t fingerId);
    // Applies one queued event; false when it has to wait for the next frame.
    static bool Apply(const Queued& event, PointerTracker& pointers);

    std::vector<Queued> _queue;
    std::vector<int> _keys;        // scancodes pressed since the last sample
    std::vector<Finger> _fingers;  // fingers down on the device, to give each a stable key
    PointerTracker::Key _nextKey = kMouseKey + 1;
};

}  // namespace Engine
