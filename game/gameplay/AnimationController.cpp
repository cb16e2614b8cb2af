/*
 * Hands the character from moving hips to its animator in one call. TriggerEndAnimation takes the
 * hips' place and velocity and gives both to the animator's object, with the camera targets
 * cleared first and set again last. Start must have run before, since LandHips measures against
 * the height recorded there.
 */
#include "game/gameplay/AnimationController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace {

Engine::Rigidbody& BodyOf(Engine::GameObject& object) {
    if (auto* body = object.GetComponent<Engine::Rigidbody>()) return *body;
    return object.AddComponent<Engine::Rigidbody>();
}

}  // namespace

void AnimationController::Start() { _hipsRunHeight = hips->LocalPosition().y; }

void AnimationController::TriggerEndAnimation() {
    ReleaseCamera();
    // Comes before the position is copied, so the animated object takes the lowered height.
    bool inTheAir = LandHips();
    Engine::Transform& animated = playerAnimator->transform();
    animated.SetPosition(hips->Position());
    // Zeroed only after the copy above, or the animated object would land at the origin too.
    hips->SetPosition(Engine::Vector3(0));

    playerAnimator->SetEnabled(true);
    playerAnimator->SetTrigger("dunk");

    // Read after the hips moved: a body moved by hand keeps its velocity.
    Engine::Vector3 velocity = Engine::Handle<Engine::Rigidbody>(hips->GetComponent<Engine::Rigidbody>())->Velocity();
    // A rise of 3 becomes 0, a fall of -2 stays -2.
    if (inTheAir) velocity.y = std::min(velocity.y, 0.0f);
    Engine::Rigidbody& body = BodyOf(playerAnimator->gameObject());
    body.SetKinematic(false);
    body.SetUseGravity(true);
    body.SetVelocity(velocity);

    WatchHips();
}

void AnimationController::DisableAnimator() { playerAnimator->SetEnabled(false); }

bool AnimationController::LandHips() {
    Engine::Vector3 local = hips->LocalPosition();
    if (local.y <= _hipsRunHeight) return false;
    hips->SetLocalPosition({local.x, _hipsRunHeight, local.z});
    return true;
}

void AnimationController::ReleaseCamera() {
    virtualCamera->follow.Reset();
    virtualCamera->lookAt.Reset();
}

void AnimationController::WatchHips() {
    virtualCamera->follow = hips;
    virtualCamera->lookAt = hips;
}
