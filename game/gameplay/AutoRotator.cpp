#include "game/gameplay/AutoRotator.h"

#include "engine/core/World.h"

namespace {

constexpr float kPieceReach = 3;  // a decor piece (a ring), with room

}  // namespace

void AutoRotator::Start() {
    _reach = Engine::Math::Magnitude(transform().LocalPosition()) + kPieceReach;
    _gate.Arm(transform());
}

void AutoRotator::Update() {
    float deltaTime = world().time().DeltaTime();
    // Seen against the parent, which the turn does not move; a root is its own anchor.
    const Engine::Transform& anchor = transform().Parent() ? *transform().Parent() : transform();
    if (!_gate.Open(world(), anchor, _reach)) {
        _owedSeconds += deltaTime;
        return;
    }
    if (_owedSeconds > 0) {
        Turn(Engine::Math::Euler(Speed * static_cast<float>(_owedSeconds)));
        _owedSeconds = 0;
    }
    Engine::Vector3 degrees = Speed * deltaTime;
    if (degrees != _stepDegrees) {
        _stepDegrees = degrees;
        _step = Engine::Math::Euler(degrees);
    }
    Turn(_step);
}

// A turn about its own axes leaves the parent's part of the world rotation as it is (world *
// step = parent * (local * step)), so it is made on the local rotation: no world rotation is
// read or inverted. One Newton step towards unit length, instead of a normalisation, keeps the
// product of many frames' turns a rotation.
void AutoRotator::Turn(const Engine::Quaternion& step) {
    Engine::Transform& t = transform();
    Engine::Quaternion turned = t.LocalRotation() * step;
    t.SetLocalRotation(turned * (1.5f - 0.5f * glm::dot(turned, turned)));
}
