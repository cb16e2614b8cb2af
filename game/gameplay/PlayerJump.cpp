#include "game/gameplay/PlayerJump.h"

void PlayerJump::JumpRequested() {
    if (!IsEnabled()) return;
    playerRigidbody->AddForce(forceDirection->Value(), Engine::ForceMode::VelocityChange);
    onJump.Invoke();
}
