/*
 * Adds a small yaw to the object's rotation every frame.
 */
#include "game/utility/DevCameraRotator.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Tarvex::Utility {

void DevCameraRotator::Update() {
    float degrees = world().time().DeltaTime() * kDegreesPerSecond;
    // The right-hand factor turns in the object's own space; a frame of 0.02 s adds 2.4 degrees.
    transform().SetRotation(transform().Rotation() * Engine::Math::Euler(0, degrees, 0));
}

}  // namespace Tarvex::Utility
