/*
 * Forwards each handle call to the pooled record behind the handle, as long as Live still finds
 * the handle's own tween running there. Setters write straight into the record; Kill and Complete
 * go through the manager, which retires it.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "engine/tween/detail/TweenRecord.h"

namespace Engine {

Tween::Tween(Tweens& manager, TweenRecord& record) : _manager(&manager), _record(&record), _id(record.id) {}

// Records are reused, so the pointer alone proves nothing: a handle with id 7 stops matching once
// its record restarts as id 12.
TweenRecord* Tween::Live() const { return _record && _record->id == _id && _record->running ? _record : nullptr; }

Tween Tween::SetEase(Ease ease) const {
    if (TweenRecord* r = Live()) r->ease = ease == Ease::Unset ? _manager->DefaultEase() : ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (TweenRecord* r = Live()) r->delay = std::max(0.f, seconds);
    return *this;
}

Tween Tween::SetClock(TweenClock clock) const {
    if (TweenRecord* r = Live()) r->clock = clock;
    return *this;
}

Tween Tween::SetSnapping(bool snapping) const {
    if (TweenRecord* r = Live()) r->snapping = snapping;
    return *this;
}

Tween Tween::OnComplete(Callback action) const {
    if (TweenRecord* r = Live()) r->onComplete = std::move(action);
    return *this;
}

bool Tween::IsActive() const { return Live() != nullptr; }

void Tween::Kill() const {
    if (TweenRecord* r = Live()) _manager->KillOne(*r);
}

void Tween::Complete() const {
    if (TweenRecord* r = Live()) _manager->CompleteOne(*r);
}

}  // namespace Engine
