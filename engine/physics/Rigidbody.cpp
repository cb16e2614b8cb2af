/*
 * Keeps a body's settings and velocities in its own fields and, while `_state` is set, works on
 * the Bullet body behind it. Setters store first and then hand the object to Physics, so a body
 * outside the simulation just remembers the value. Velocities have two homes: the Bullet body
 * while simulated, the fields otherwise. Enabling and disabling add and remove the body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Simulation.h"

namespace Engine {

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    if (_state) _state->physics->ApplySettings(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (_state) _state->physics->ApplySettings(*this);
}

void Rigidbody::SetKinematic(bool isKinematic) {
    // Setting the same value again must not make the body leave and rejoin.
    if (isKinematic == _isKinematic) return;
    _isKinematic = isKinematic;
    if (!_state) return;
    // The body's colliders change roles (a solid mesh can follow a kinematic body only): the
    // body leaves and joins again, keeping its velocity.
    Physics& physics = *_state->physics;
    physics.RemoveBody(*this);
    physics.AddBody(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (!_state) return;
    _state->physics->ApplySettings(*this);
    btRigidBody& body = *_state->body;
    // The factors are read after ApplySettings, so the new constraints count at once: a factor of
    // (1, 0, 1) turns a velocity of (3, 5, 2) into (3, 0, 2).
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
}

Vector3 Rigidbody::Velocity() const { return _state ? ToEngine(_state->body->getLinearVelocity()) : _velocity; }

void Rigidbody::SetVelocity(const Vector3& velocity) {
    // The stored value is not filtered by the constraints here; only the simulated path below is.
    if (!_state) {
        _velocity = velocity;
        return;
    }
    btRigidBody& body = *_state->body;
    body.setLinearVelocity(ToBullet(velocity) * body.getLinearFactor());
}

Vector3 Rigidbody::AngularVelocity() const {
    // Bullet works in radians and the field holds degrees, so only the simulated value is
    // converted: pi radians per second reads as 180.
    return _state ? ToEngine(_state->body->getAngularVelocity()) * Math::kRadToDeg : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& degreesPerSecond) {
    if (!_state) {
        _angularVelocity = degreesPerSecond;
        return;
    }
    btRigidBody& body = *_state->body;
    body.setAngularVelocity(ToBullet(degreesPerSecond * Math::kDegToRad) * body.getAngularFactor());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!_state || _isKinematic) return;
    btRigidBody& body = *_state->body;
    btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(f); return;
        // Dividing by the inverse mass multiplies by the mass: 3 m/s² on 2 kg is 3 / 0.5 = 6
        // newtons.
        case ForceMode::Acceleration: body.applyCentralForce(f / body.getInvMass()); return;
        case ForceMode::Impulse: body.applyCentralImpulse(f); return;
        case ForceMode::VelocityChange:
            // Bullet's setter does not apply the linear factor, as its force and impulse calls do,
            // so it is applied here.
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            return;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!_state) return;
    float strength = force;
    if (radius > 0) {
        // A centre inside the bounds gives distance 0 and full strength. With force 500 and radius
        // 10, a distance of 4 leaves 500 * 0.6 = 300.
        float distance = Math::Distance(ClosestPointOfColliders(centre), centre);
        if (distance >= radius) return;
        strength *= 1 - distance / radius;
    }
    Vector3 from = centre - Math::kUp * upwardsModifier;
    AddForce(Math::Normalize(transform().Position() - from) * strength, mode);
}

void Rigidbody::OnEnable() { world().Get<Physics>().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (_state) _state->physics->RemoveBody(*this);
}

Vector3 Rigidbody::ContactVelocity() const {
    if (!_state) return Vector3(0);
    // Solving contacts changes a dynamic body's velocity, so the one kept from before the step is
    // reported.
    return _isKinematic ? Velocity() : _state->velocityBeforeStep;
}

// Reads `_state` unchecked, so the body must be simulated; AddExplosionForce checks that first.
// One box around all the colliders is used, so the result can lie in a gap between them.
Vector3 Rigidbody::ClosestPointOfColliders(const Vector3& point) const {
    const std::vector<Collider*>& colliders = _state->attached;
    if (colliders.empty()) return transform().Position();
    Bounds bounds = colliders.front()->WorldBounds();
    for (const Collider* collider : colliders) {
        Bounds more = collider->WorldBounds();
        bounds.Encapsulate(more.min);
        bounds.Encapsulate(more.max);
    }
    return glm::clamp(point, bounds.min, bounds.max);
}

}  // namespace Engine
