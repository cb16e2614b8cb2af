#pragma once
// Internal to engine/input; game and app code include Input.h instead.
// Turns the presses, moves and releases of pointers into the touches of one frame: phases,
// deltas and finger ids. Both input sources feed one of these, so the device and a script yield
// touches by the same rules.
//
// A key has at most one touch per frame, and a touch lasts at least two frames: a source asks
// CanPress / CanRelease and holds an event for the next frame when the answer is no, so that a
// tap shorter than a frame still shows as Began, then Ended. Starts with room for kRoom pointers
// (so the first tap of a run allocates nothing) and allocates only when more are down than ever before.
#include <vector>

#include "engine/input/Touch.h"

namespace Engine {

class PointerTracker {
public:
    // The source's own name for one pointer.
    using Key = long long;
    static constexpr size_t kRoom = 5;

    PointerTracker();

    // Starts a frame: touches that ended leave, the others are Stationary until they move.
    void BeginFrame();

    void Press(Key key, Vector2 position);  // ignored while the key has a touch this frame
    void Move(Key key, Vector2 position);   // unknown keys are ignored (a mouse moving unpressed)
    // Lifts the pointer; throws InvalidOperationError when it began in this same frame.
    void Release(Key key, Vector2 position);
    void Cancel(Key key);
    void CancelAll();

    bool IsDown(Key key) const;
    // False while the key has a touch in this frame (down, or lifted this frame).
    bool CanPress(Key key) const { return Find(key) < 0; }
    // False when the key's touch began in this frame.
    bool CanRelease(Key key) const;

    // This frame's touches, in the order their pointers first touched.
    const std::vector<Touch>& Touches() const { return _touches; }

private:
    int Find(Key key) const;
    int FreeFingerId() const;
    void Place(int index, Vector2 position);

    std::vector<Touch> _touches;
    std::vector<Key> _keys;            // parallel to _touches
    std::vector<Vector2> _frameStart;  // position at the start of the frame, for the delta
};

}  // namespace Engine
