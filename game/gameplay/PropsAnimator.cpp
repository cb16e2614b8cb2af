#include "game/gameplay/PropsAnimator.h"

#include <cmath>
#include <limits>

#include "engine/core/World.h"

namespace {

constexpr float kPieceReach = 1;  // a ball and its seams, with room

// The bob's sine at game time `t`. Every ball of a level bobs at the same frequency and phase, so
// the sine of a frame is worked out by the first ball and read by the rest (a pure function: the
// same bits whoever asks, in whatever world).
float Bob(float t, float frequency) {
    thread_local float lastTime = std::numeric_limits<float>::quiet_NaN();
    thread_local float lastFrequency = 0;
    thread_local float lastValue = 0;
    if (t != lastTime || frequency != lastFrequency) {
        lastTime = t;
        lastFrequency = frequency;
        lastValue = std::sin(t * 0.017453292f * frequency);
    }
    return lastValue;
}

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
    Mesh->SetPosition(_start + Engine::Math::kUp * Bob(t, Frequency) * Amplitude);
}
