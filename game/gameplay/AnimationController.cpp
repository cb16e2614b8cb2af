#include "game/gameplay/AnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace {

Engine::Rigidbody& BodyOf(Engine::GameObject& object) {
    if (auto* body = object.GetComponent<Engine::Rigidbody>()) return *body;
    return object.AddComponent<Engine::Rigidbody>();
}

}  // namespace

void AnimationController::TriggerEndAnimation() {
    ReleaseCamera();
    Engine::Transform& animated = playerAnimator->transform();
    animated.SetPosition(hips->Position());
    hips->SetPosition(Engine::Vector3(0));

    playerAnimator->SetEnabled(true);
    playerAnimator->SetTrigger("dunk");

    // Read after the hips moved: a body moved by hand keeps its velocity.
    Engine::Vector3 velocity = Engine::Handle<Engine::Rigidbody>(hips->GetComponent<Engine::Rigidbody>())->Velocity();
    Engine::Rigidbody& body = BodyOf(playerAnimator->gameObject());
    body.SetKinematic(false);
    body.SetUseGravity(true);
    body.SetVelocity(velocity);

    WatchHips();
}

void AnimationController::DisableAnimator() { playerAnimator->SetEnabled(false); }

void AnimationController::ReleaseCamera() {
    virtualCamera->follow.Reset();
    virtualCamera->lookAt.Reset();
}

void AnimationController::WatchHips() {
    virtualCamera->follow = hips;
    virtualCamera->lookAt = hips;
}
