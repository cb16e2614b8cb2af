/*
 * Turns the pause flag straight into a write to the world clock.
 */
#include "game/ui/PauseBehaviour.h"

#include "engine/core/World.h"

void PauseBehaviour::SetPauseState(bool isPaused) { world().time().SetTimeScale(isPaused ? 0.0f : 1.0f); }
