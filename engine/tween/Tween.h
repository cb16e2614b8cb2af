#pragma once
// A handle to one running tween or delayed call, returned by the Tweens manager's starters and
// configured fluently right after the start:
//
//     tweens.Move(transform, to, 0.4f).SetEase(Engine::Ease::OutBack).SetDelay(0.2f).OnComplete(fn);
//
// Defaults: the manager's default easing, no delay, scaled time, no snapping, no completion.
// The handle is a small value (copy it freely); once its tween has ended, been killed or been
// dropped, every call on it does nothing and IsActive is false. It must not outlive its manager.
#include <cstdint>

#include "engine/data/EventList.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Tweens;
struct TweenRecord;

// Which of the world's frame times a tween advances by.
enum class TweenClock {
    Scaled,  // World time: stops while the time scale is 0 (the pause).
    Real,    // Unscaled frame time: runs on whatever the time scale.
};

class Tween {
public:
    Tween() = default;

    // `Ease::Unset` selects the manager's default easing.
    Tween SetEase(Ease ease) const;
    // Seconds (of the tween's clock) to wait before the start value is read and the motion begins.
    Tween SetDelay(float seconds) const;
    Tween SetClock(TweenClock clock) const;
    // Rounds every written value to whole units.
    Tween SetSnapping(bool snapping = true) const;
    // Runs once when the tween ends by itself or is completed; replaces an earlier action.
    Tween OnComplete(Callback action) const;

    bool IsActive() const;
    // Stops the tween where it is; its completion does not run.
    void Kill() const;
    // Jumps to the end value and runs the completion now.
    void Complete() const;

private:
    friend class Tweens;
    Tween(Tweens& manager, TweenRecord& record);
    TweenRecord* Live() const;

    Tweens* _manager = nullptr;
    TweenRecord* _record = nullptr;
    uint64_t _id = 0;
};

}  // namespace Engine
