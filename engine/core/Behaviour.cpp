/*
 * Passes routine calls and changes of the enabled flag on to the owning object's world.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace Engine {

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Without an owning object there is no world to tell; the flag alone is kept.
    if (!IsAttached() || gameObject().IsTemplate()) return;
    world().RefreshLive(*this);
}

RoutineId Behaviour::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineId id) { world().StopRoutine(*this, id); }
void Behaviour::StopAllRoutines() { world().StopRoutines(*this); }

}  // namespace Engine
