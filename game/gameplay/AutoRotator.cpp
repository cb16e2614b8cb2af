#include "game/gameplay/AutoRotator.h"

#include "engine/core/World.h"

void AutoRotator::Update() {
    Engine::Vector3 degrees = Speed * world().time().DeltaTime();
    if (degrees != _stepDegrees) {
        _stepDegrees = degrees;
        _step = Engine::Math::Euler(degrees);
    }
    Engine::Transform& t = transform();
    t.SetRotation(t.Rotation() * _step);
}
