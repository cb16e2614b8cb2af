/*
 * A one-shot latch ends the level; the flag is set before Raise, so the ring is already spent when
 * the signal goes out.
 */
#include "game/gameplay/HoopRingController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void HoopRingController::OnTriggerEnter(Engine::Collider& other) {
    if (_endLevelReached || !other.gameObject().CompareTag("Player")) return;
    Engine::Handle<Engine::Collider>(GetComponent<Engine::Collider>())->SetEnabled(false);
    _endLevelReached = true;
    onEndLevelReached->Raise();
}
