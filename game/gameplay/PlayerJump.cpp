#include "game/gameplay/PlayerJump.h"

void PlayerJump::JumpRequested() {
    playerRigidbody->AddForce(forceDirection->Value(), Engine::ForceMode::VelocityChange);
}
