#include "game/gameplay/PropsAnimator.h"

#include <cmath>

#include "engine/core/World.h"

namespace {

constexpr float kPieceReach = 1;  // a ball and its seams, with room

}  // namespace

void PropsAnimator::Start() {
    _start = Mesh->Position();
    _reach = Engine::Math::Distance(_start, transform().Position()) + std::abs(Amplitude) + kPieceReach;
    _gate.Arm(*Mesh);
}

void PropsAnimator::Update() {
    if (!_gate.Open(world(), transform(), _reach)) return;
    // The phase runs on the game clock since the world began, not since this ball started.
    float t = world().time().TimeSinceStart();
    Mesh->SetPosition(_start + Engine::Math::kUp * std::sin(t * 0.017453292f * Frequency) * Amplitude);
}
