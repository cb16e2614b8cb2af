#include "game/gameplay/AutoRotator.h"

#include "engine/core/World.h"

void AutoRotator::Update() {
    Engine::Transform& t = transform();
    t.SetRotation(t.Rotation() * Engine::Math::Euler(Speed * world().time().DeltaTime()));
}
