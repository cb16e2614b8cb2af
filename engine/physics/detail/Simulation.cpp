/*
 * Frees and resets the Bullet state of colliders and bodies, and works out a collider's world
 * pose.
 */
#include "engine/physics/detail/Simulation.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SimulationSlot.h"

namespace Engine {

// Defined here because SimulationSlot.h only forward-declares the states, and delete needs the
// complete type.
void SimulationDeleter::operator()(ColliderState* state) const { delete state; }
void SimulationDeleter::operator()(BodyState* state) const { delete state; }

void ColliderState::Clear() {
    std::vector<const Transform*> room = std::move(ancestors);
    room.clear();
    // The assignment below replaces members in declaration order, which would free the shape
    // first.
    object.reset();  // before the shape it uses
    *this = ColliderState{};
    ancestors = std::move(room);
}

void BodyState::Clear() {
    std::vector<Collider*> partsRoom = std::move(parts), attachedRoom = std::move(attached);
    partsRoom.clear();
    attachedRoom.clear();
    body.reset();  // before the compound it uses
    *this = BodyState{};
    parts = std::move(partsRoom);
    attached = std::move(attachedRoom);
}

btTransform WorldPoseOf(const Collider& collider) {
    const Transform& transform = collider.transform();
    Quaternion rotation = transform.Rotation();
    // Scaled before it is rotated: centre (1, 0, 0) at scale 2 lies 2 units along the turned x
    // axis.
    Vector3 position = transform.Position() + rotation * (collider.Center() * transform.LossyScale());
    return ToBullet(position, rotation);
}

}  // namespace Engine
