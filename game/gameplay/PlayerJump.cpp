/*
 * JumpRequested acts only while the component is enabled, and EndJumps clears that same state.
 */
#include "game/gameplay/PlayerJump.h"

#include <algorithm>

void PlayerJump::JumpRequested() {
    if (!IsEnabled()) return;
    playerRigidbody->AddForce(forceDirection->Value(), Engine::ForceMode::VelocityChange);
    onJump.Invoke();
}

void PlayerJump::EndJumps() {
    SetEnabled(false);
    Engine::Vector3 velocity = playerRigidbody->Velocity();
    // Only a rise is cut: a y of 5 becomes 0, a y of -3 stays -3.
    velocity.y = std::min(velocity.y, 0.0f);
    playerRigidbody->SetVelocity(velocity);
}
