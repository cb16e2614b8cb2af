#pragma once
// Internal to engine/physics; game and app code include Physics.h and the collider and rigid-body headers instead.
// The Bullet side of colliders and rigid bodies: what Physics creates when a component joins the
// simulation and deletes when it leaves. Private to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Collider;
class Physics;
class Rigidbody;
class Transform;

struct ColliderState {
    Physics* physics = nullptr;
    uint32_t contactId = 0;                         // identity in contact pairs, new on every registration
    Rigidbody* body = nullptr;                      // the nearest simulated Rigidbody on the collider's object or above
    bool part = false;                              // a child shape of the body's compound
    Vector3 scale{1};                               // the lossy scale the shape was built for
    std::unique_ptr<btCollisionShape> shape;        // null while there is nothing to collide with
    std::unique_ptr<btCollisionObject> object;      // the collider's own object when it is no part
    btTransform pose = btTransform::getIdentity();  // a part's pose in its body
    std::vector<const Transform*> ancestors;        // the parents it was attached under
    uint64_t poseVersion = 0;                       // the transform's PoseVersion when the pose was last taken
    uint32_t stepsToRest = 0;                       // a static object stays awake for so many more steps
    uint64_t partVersion = ~uint64_t(0);            // as poseVersion, when a part's pose in its body was last taken

    // Room for the parents of a collider nested a few deep (a ball carried by the runner).
    void MakeRoom() { ancestors.reserve(8); }
    // As new, its Bullet side gone, its lists keeping their room.
    void Clear();
};

struct BodyState {
    Physics* physics = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> parts;     // the compound's children, in child order
    std::vector<Collider*> attached;  // the parts and the colliders that only move with the body
    Vector3 syncedPosition{0};        // the transform's pose when the body last set or read it
    Quaternion syncedRotation{1, 0, 0, 0};
    Vector3 velocityBeforeStep{0};
    uint64_t poseVersion = ~uint64_t(0);  // the transform's PoseVersion when the pose was last given to Bullet

    // Room for the colliders of a small body.
    void MakeRoom() {
        parts.reserve(4);
        attached.reserve(4);
    }
    // As new, its Bullet side gone, its lists keeping their room.
    void Clear();
};

// The collider's shape pose in the world: its transform moved by its centre.
btTransform WorldPoseOf(const Collider& collider);

}  // namespace Engine
