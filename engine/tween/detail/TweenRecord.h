#pragma once
// Internal to engine/tween; game and app code include Tweens.h instead.
// The state of one tween. Records are pooled by the Tweens manager
// and never freed while it lives, so a Tween handle can check its record by id.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/EventList.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenChannel.h"

namespace Engine {

struct TweenRecord {
    uint64_t id = 0;  // 0 while pooled
    bool running = false;
    bool begun = false;   // the delay is over and the start value has been read
    bool ending = false;  // its end value is being written: completing it again does nothing
    bool snapping = false;
    Ease ease = kDefaultEase;
    TweenClock clock = TweenClock::Scaled;
    long long createdFrame = 0;
    float delay = 0;
    float duration = 0;
    double elapsed = 0;  // seconds of its clock since it was created, delay included

    Handle<Object> target;
    bool targeted = false;
    const Component* guarded = nullptr;  // the target when it is a component: named in error lines

    TweenChannel channel;
    Callback onComplete;

    bool TargetLost() const { return targeted && !target; }
};

}  // namespace Engine
