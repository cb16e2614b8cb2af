#include "game/gameplay/PropsAnimator.h"

#include <cmath>

#include "engine/core/World.h"

void PropsAnimator::Start() { _start = Mesh->Position(); }

void PropsAnimator::Update() {
    // The phase runs on the game clock since the world began, not since this ball started.
    float t = world().time().TimeSinceStart();
    Mesh->SetPosition(_start + Engine::Math::kUp * std::sin(t * 0.017453292f * Frequency) * Amplitude);
}
