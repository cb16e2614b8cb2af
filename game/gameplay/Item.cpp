#include "game/gameplay/Item.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/PropsAnimator.h"
#include "game/track/PlayerController.h"

void Item::Awake() {
    itemCollider = GetComponent<Engine::Collider>();
    _initialParent = transform().Parent();
    _initialScale = transform().LocalScale();
}

void Item::OnTriggerEnter(Engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // A runner its controller has let go (a lost run, still sliding on) picks nothing up.
    const PlayerController* runner = other.GetComponentInParent<PlayerController>();
    if (runner && !runner->IsEnabled()) return;
    FreezeItemOnPosition(other.transform());
    fxGlow->Stop();  // the glow already emitted fades out on its own
}

void Item::FreezeItemOnPosition(Engine::Transform& parent) {
    onItemCollected->Raise(Engine::Handle<Engine::GameObject>(gameObject()));
    Engine::Handle<PropsAnimator> bobbing(GetComponent<PropsAnimator>());
    bobbing->SetEnabled(false);
    bobbing->Mesh->SetLocalPosition(Engine::Vector3(0));
    transform().SetParent(&parent, true);
    itemCollider->SetEnabled(false);
    // A ball dropped before has a body of its own, which would let it fall off the character
    // while it counts as carried: hold it still so that it rides along.
    if (Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>()) body->SetKinematic(true);
}

void Item::ReleaseItem() {
    Engine::Vector3 launch = LaunchVelocity();  // read while the carrier is still the parent
    transform().SetParent(_initialParent.Get(), true);
    transform().SetLocalScale(_initialScale);
    itemCollider->SetEnabled(true);
    itemCollider->SetTrigger(false);
    Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>();
    if (!body) body = &gameObject().AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(true);
    body->SetKinematic(false);
    if (launch != Engine::Vector3(0)) body->SetVelocity(launch);
}

Engine::Vector3 Item::LaunchVelocity() const {
    Engine::Transform* carrier = transform().Parent();
    if (!carrier) return Engine::Vector3(0);
    Engine::Vector3 local = releaseVelocity;
    if (transform().LocalPosition().x < 0) local.x = -local.x;  // out on its own side
    return carrier->TransformDirection(local);
}
