/*
 * Keeps one frame's touches in three vectors that share an index: the touch, its key and its
 * position when the frame began. BeginFrame comes before the frame's events, dropping finished
 * touches and resetting the others. A touch that ended or was cancelled stays listed until the
 * next BeginFrame, which lets readers see its last phase and blocks a new press of its key
 * meanwhile.
 */
#include "engine/input/detail/PointerTracker.h"

#include "engine/core/Errors.h"

namespace Engine {

PointerTracker::PointerTracker() {
    _touches.reserve(kRoom);
    _keys.reserve(kRoom);
    _frameStart.reserve(kRoom);
}

void PointerTracker::BeginFrame() {
    size_t kept = 0;
    for (size_t i = 0; i < _touches.size(); ++i) {
        if (!_touches[i].IsDown()) continue;
        // Compacts in place and keeps the order; kept is at most i, so no unread entry is
        // overwritten.
        _touches[kept] = _touches[i];
        _keys[kept] = _keys[i];
        _touches[kept].phase = TouchPhase::Stationary;
        _touches[kept].deltaPosition = Vector2(0);
        _frameStart[kept] = _touches[kept].position;
        ++kept;
    }
    _touches.resize(kept);
    _keys.resize(kept);
    _frameStart.resize(kept);
}

void PointerTracker::Press(Key key, Vector2 position) {
    if (!CanPress(key)) return;
    _touches.push_back({FreeFingerId(), position, Vector2(0), TouchPhase::Began});
    _keys.push_back(key);
    _frameStart.push_back(position);
}

void PointerTracker::Move(Key key, Vector2 position) {
    int i = Find(key);
    if (i < 0 || !_touches[i].IsDown()) return;
    Place(i, position);
    // A touch that moves in its first frame stays Began, so its start is not hidden.
    if (_touches[i].phase != TouchPhase::Began)
        _touches[i].phase = _touches[i].deltaPosition == Vector2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
}

void PointerTracker::Release(Key key, Vector2 position) {
    int i = Find(key);
    if (i < 0 || !_touches[i].IsDown()) return;
    if (_touches[i].phase == TouchPhase::Began)
        throw InvalidOperationError("a pointer cannot be pressed and released in the same frame");
    Place(i, position);
    _touches[i].phase = TouchPhase::Ended;
}

void PointerTracker::Cancel(Key key) {
    int i = Find(key);
    if (i >= 0 && _touches[i].IsDown()) _touches[i].phase = TouchPhase::Canceled;
}

void PointerTracker::CancelAll() {
    for (Touch& touch : _touches)
        if (touch.IsDown()) touch.phase = TouchPhase::Canceled;
}

bool PointerTracker::IsDown(Key key) const {
    int i = Find(key);
    return i >= 0 && _touches[i].IsDown();
}

bool PointerTracker::CanRelease(Key key) const {
    int i = Find(key);
    // An unknown key gives true, since Release would simply ignore it.
    return i < 0 || _touches[i].phase != TouchPhase::Began;
}

int PointerTracker::Find(Key key) const {
    for (size_t i = 0; i < _keys.size(); ++i)
        if (_keys[i] == key) return static_cast<int>(i);
    return -1;
}

// With ids 0 and 2 in use this returns 1. Finished touches still hold theirs until BeginFrame.
int PointerTracker::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool taken = false;
        for (const Touch& touch : _touches) taken = taken || touch.fingerId == id;
        if (!taken) return id;
    }
}

void PointerTracker::Place(int index, Vector2 position) {
    _touches[index].position = position;
    // Measured from the frame's start, so several moves add up: from 10 to 14 and back to 10 gives
    // zero.
    _touches[index].deltaPosition = position - _frameStart[index];
}

}  // namespace Engine
