/*
 * Two separate entry points serve the hoop: a contact latches the flag and raises the signal,
 * while ExplodeBoard queues BreakBoard on the tween manager. Neither calls the other here, so the
 * explosion happens only if ExplodeBoard is called from outside.
 */
#include "game/gameplay/HoopController.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kExplosionDelaySeconds = 1;
constexpr float kExplosionForce = 2;
constexpr float kExplosionRadius = 1;
constexpr float kExplosionUpwardsModifier = 1;
// The blast comes from just behind each piece, so the pieces fly forward, towards the player.
const Engine::Vector3 kExplosionOffset{0, 0, -1};

}  // namespace

void HoopController::Start() { _endLevelReached = false; }

void HoopController::OnTriggerEnter(Engine::Collider& other) {
    if (_endLevelReached || !other.gameObject().CompareTag("Player")) return;
    Engine::Handle<Engine::Collider>(GetComponent<Engine::Collider>())->SetEnabled(false);
    onHoopReached->Raise();
    _endLevelReached = true;
}

void HoopController::ExplodeBoard() {
    world()
        .Get<Engine::Tweens>()
        .DelayedCall(
            kExplosionDelaySeconds, [this] { BreakBoard(); }, this)
        .SetClock(Engine::TweenClock::Real);
}

void HoopController::BreakBoard() {
    fullBoard->SetActive(false);
    boardPiecesParent->SetActive(true);
    for (const Engine::Handle<Engine::Rigidbody>& piece : boardPieces) {
        // A kinematic body ignores forces, so this must be cleared before the blast below.
        piece->SetKinematic(false);
        piece->SetUseGravity(true);
        // The centre is worked out per piece in world axes: a piece at (2, 3, 5) gets a blast at
        // (2, 3, 4).
        piece->AddExplosionForce(kExplosionForce, piece->transform().Position() + kExplosionOffset, kExplosionRadius,
                                 kExplosionUpwardsModifier, Engine::ForceMode::Force);
    }
}
