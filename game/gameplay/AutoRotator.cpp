#include "game/gameplay/AutoRotator.h"

#include "engine/core/World.h"

void AutoRotator::Update() {
    Engine::Vector3 degrees = Speed * world().time().DeltaTime();
    if (degrees != _stepDegrees) {
        _stepDegrees = degrees;
        _step = Engine::Math::Euler(degrees);
    }
    // A turn about its own axes leaves the parent's part of the world rotation as it is (world *
    // step = parent * (local * step)), so it is made on the local rotation: no world rotation is
    // read or inverted. One Newton step towards unit length, instead of a normalisation, keeps the
    // product of many frames' turns a rotation.
    Engine::Transform& t = transform();
    Engine::Quaternion turned = t.LocalRotation() * _step;
    t.SetLocalRotation(turned * (1.5f - 0.5f * glm::dot(turned, turned)));
}
