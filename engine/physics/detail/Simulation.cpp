/*
 * Frees the Bullet state behind a component's slot and works out where a collider's shape sits in
 * the world.
 */
#include "engine/physics/detail/Simulation.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SimulationSlot.h"

namespace Engine {

// Defined here because delete needs the complete type, which SimulationSlot.h only declares.
void SimulationDeleter::operator()(ColliderState* state) const { delete state; }
void SimulationDeleter::operator()(BodyState* state) const { delete state; }

btTransform WorldPoseOf(const Collider& collider) {
    const Transform& transform = collider.transform();
    Quaternion rotation = transform.Rotation();
    // The centre is scaled before it is rotated, as lossy scale applies along the object's own
    // axes.
    Vector3 position = transform.Position() + rotation * (collider.Center() * transform.LossyScale());
    return ToBullet(position, rotation);
}

}  // namespace Engine
