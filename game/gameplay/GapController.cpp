/*
 * A one-shot latch raises the gap signal: once the flag is set, later contacts return before their
 * tag is read.
 */
#include "game/gameplay/GapController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void GapController::Start() { _gapReached = false; }

void GapController::OnTriggerEnter(Engine::Collider& other) {
    if (_gapReached || !other.gameObject().CompareTag("Player")) return;
    onGapEnter->Raise();
    _gapReached = true;
}
