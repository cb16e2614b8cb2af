/*
 * Holds a body's speed under a limit that can change while the game runs. Awake copies the
 * configured limit twice, one copy to change and one to restore, and the physics step reads only
 * the first.
 */
#include "game/gameplay/RigidbodyVelocityLimiter.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"

using namespace Engine;

void RigidbodyVelocityLimiter::Awake() {
    currMaxVelocity = maxVelocity;
    initialSpeedLimit = maxVelocity;
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
}

void RigidbodyVelocityLimiter::FixedUpdate() {
    if (!rigidbody) return;
    Vector3 velocity = rigidbody->Velocity();
    float speed = glm::length(velocity);
    // At a limit of 100, a speed of 250 is scaled by 0.4.
    if (speed > currMaxVelocity) rigidbody->SetVelocity(velocity * (currMaxVelocity / speed));
}

void RigidbodyVelocityLimiter::TemporarilyOverrideMaxVelocity(float newMax, float duration) {
    currMaxVelocity = newMax;
    // An earlier timer left running would end the new override too soon.
    if (tempVelocityCoroutine) StopRoutine(tempVelocityCoroutine);
    tempVelocityCoroutine = StartRoutine(RestoreAfter(duration));
}

Routine RigidbodyVelocityLimiter::RestoreAfter(float seconds) {
    co_await WaitRealtime{seconds};
    RestoreInitialLimit();
}

void RigidbodyVelocityLimiter::OverrideMaxVelocity(float newMax) { currMaxVelocity = newMax; }

void RigidbodyVelocityLimiter::RestoreInitialLimit() { currMaxVelocity = initialSpeedLimit; }
