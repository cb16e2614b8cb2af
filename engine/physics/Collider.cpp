/*
 * Passes a collider's changes on to the physics simulation. Apart from joining in OnEnable, the
 * methods reach the simulation through _state; while that is empty, setters only store their value
 * and OnDisable does nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Simulation.h"

namespace Engine {

void Collider::SetTrigger(bool isTrigger) {
    // An unchanged flag returns early and spares a rebuild.
    if (isTrigger == _isTrigger) return;
    _isTrigger = isTrigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const { return _state ? _state->body : nullptr; }

Bounds Collider::WorldBounds() const {
    // A state may exist without a shape, so both are tested.
    if (!_state || !_state->shape) {
        Vector3 position = transform().Position();
        return {position, position};
    }
    btVector3 min, max;
    _state->shape->getAabb(WorldPoseOf(*this), min, max);
    return {ToEngine(min), ToEngine(max)};
}

void Collider::OnEnable() { world().Get<Physics>().AddCollider(*this); }

void Collider::OnDisable() {
    if (_state) _state->physics->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (_state) _state->physics->Reattach(*this);
}

}  // namespace Engine
