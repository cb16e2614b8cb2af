/*
 * Start looks up the mesh once, and Update turns it a little each frame.
 */
#include "game/gameplay/ObstacleRotatingAnimator.h"

#include "engine/core/World.h"

void ObstacleRotatingAnimator::Start() { _mesh = transform().Find("Mesh"); }

void ObstacleRotatingAnimator::Update() {
    // At Speed 90, a frame of 0.02 s adds 1.8 degrees.
    float degrees = Speed * world().time().DeltaTime();
    _mesh->SetRotation(_mesh->Rotation() * Engine::Math::AngleAxis(degrees, Engine::Math::kUp));
}
