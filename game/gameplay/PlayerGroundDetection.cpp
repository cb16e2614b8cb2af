/*
 * Two trigger callbacks drive one shared flag; each tests the tag, then the present value, so
 * entering a second track piece while grounded writes nothing.
 */
#include "game/gameplay/PlayerGroundDetection.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void PlayerGroundDetection::OnTriggerEnter(Engine::Collider& other) {
    if (other.gameObject().CompareTag("Track") && !isGrounded->Value()) isGrounded->SetValue(true);
}

void PlayerGroundDetection::OnTriggerExit(Engine::Collider& other) {
    if (other.gameObject().CompareTag("Track") && isGrounded->Value()) isGrounded->SetValue(false);
}
