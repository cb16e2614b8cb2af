/*
 * While armed, tests each frame the depth first and then the time in the air, and reports through
 * Lost, which disarms it.
 */
#include "game/gameplay/RunnerSafetyNet.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void RunnerSafetyNet::Arm() {
    _armed = true;
    _airTime = 0;
}

void RunnerSafetyNet::Update() {
    if (!_armed) return;
    // Positive when the feet are lower: road at 5 and feet at 2.5 give 2.5, past the default limit
    // of 2.
    float depth = transform().Position().y - feet->Position().y;
    if (depth > maxDepth) return Lost(fmt::format("{:.2f} m below the road", depth));
    // One grounded frame resets the count, so only an unbroken flight reaches the limit.
    _airTime = isGrounded->Value() ? 0 : _airTime + world().time().DeltaTime();
    if (_airTime > maxAirTime) Lost(fmt::format("off the road for {:.2f} s", _airTime));
}

void RunnerSafetyNet::Lost(const std::string& what) {
    // Without this the next frame would report the same fall again.
    _armed = false;
    world().log().Warning("the runner on '{}' left the road unseen ({}): the level fails as at a gap",
                          gameObject().Name(), what);
    onRunnerLost->Raise();
    onGapEnter->Raise();
}
