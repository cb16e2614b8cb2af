#pragma once
// What a collision event tells its receiver (Behaviour::OnCollisionEnter/Stay/Exit).
#include <span>

#include "engine/core/Math.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0};      // midway between the two surfaces
    Vector3 normal{0};     // from the other collider towards the receiver's
    float separation = 0;  // negative while the shapes overlap
};

struct Collision {
    Collider* collider = nullptr;    // the other collider, never null
    Rigidbody* rigidbody = nullptr;  // the other collider's rigid body, or null when it is static
    Transform* transform = nullptr;  // the other rigid body's transform, else the other collider's
    // The other side's velocity minus the receiver's, both as they were before the step that
    // made the contact (a kinematic body: as it moved during that step).
    Vector3 relativeVelocity{0};
    // This step's contact points, valid during the callback only; empty on exit.
    std::span<const ContactPoint> contacts;
};

}  // namespace Engine
