/*
 * Reports a hit once: the flag is set before the signal is raised.
 */
#include "game/gameplay/Obstacle.h"

#include "engine/core/GameObject.h"

void Obstacle::OnCollisionEnter(const Engine::Collision& collision) {
    if (_hit || !collision.transform->gameObject().CompareTag("Player")) return;
    _hit = true;
    onObstacleHit->Raise();
}
