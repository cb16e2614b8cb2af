#include "game/gameplay/PingPongMover.h"

#include <cmath>

#include "engine/core/World.h"

void PingPongMover::Awake() {
    startPos = transform().Position();
    if (randomReverse) isReverse = world().random().Value() > 0.5f;
}

namespace {

constexpr float kPieceReach = 3;  // a decor piece (a balloon on its string), with room

}  // namespace

// Seen against the parent, which the motion does not move; a root is its own anchor.
const Engine::Transform& PingPongMover::Anchor() const {
    return transform().Parent() ? *transform().Parent() : transform();
}

void PingPongMover::Start() {
    _reach = std::abs(magnitude) + kPieceReach;
    _gate.Arm(transform());
}

void PingPongMover::Update() {
    // Where it swings, and where it is: its parents may have carried it while it waited.
    auto mayBeSeen = [this](const Engine::Visibility& view) {
        return view.MaySee(startPos, _reach) || view.MaySee(transform().Position(), _reach);
    };
    if (!_gate.OpenIf(world(), Anchor(), mayBeSeen)) return;
    float t = world().time().TimeSinceStart();
    float p = 1 - std::abs(std::fmod(t * speed, 2.0f) - 1);
    float a = easeCurve.Evaluate(p);
    // Built whole in registers: writing y into a stored position and handing that over made the
    // read of x and y wait for the write.
    Engine::Vector3 position{startPos.x, isReverse ? startPos.y - a * magnitude : startPos.y + a * magnitude,
                             startPos.z};
    transform().SetPosition(position);
}
