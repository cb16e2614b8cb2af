#pragma once
// Face of engine/physics: game code includes Physics.h and the collider and Rigidbody headers;
// the Bullet glue and simulation slots in detail/ are the module's own.
// Rigid-body physics on Bullet 3: the world's Physics system. Add it with
// world.AddSystem<Engine::Physics>(); components reach it with world().Get<Physics>().
//
// Each fixed step (step 3 of the frame, after every FixedUpdate), in this order:
//   1 colliders and kinematic bodies take their poses from their transforms; a dynamic body
//     whose transform was moved by hand moves there, keeping its velocity; drag is applied
//   2 Bullet advances by exactly one step of the given length (0.02 s), without sub-steps
//   3 dynamic bodies write their poses to their transforms
//   4 contact events are delivered (see ContactTracker.h): trigger enter, stay and exit with the
//     other collider; collision enter, stay and exit with a Collision record.
// A pair of colliders needs at least one Rigidbody (a kinematic one is enough); colliders of one
// body never pair. Solid pairs touch within ContactTracker::kContactOffset, triggers on overlap.
//
// Disabling a collider, or deactivating or destroying its object (at step 8 of the frame), ends
// its pairs at once: each other side that had its enter gets its exit right then, while the
// departing collider can still be read; the departing side gets nothing more. Disabling a
// Rigidbody turns its colliders static; pairs that still touch go on.
//
// Queries (Raycast) see the colliders where the last step put them. The same inputs give the
// same trajectories and events, run after run. Costs: every step visits every body and collider
// once to sync poses (a collider whose transform did not move costs one compare); Bullet boxes
// only what moves (a static collider sleeps once it has rested for a second); contact dispatch
// allocates nothing once a scene has settled.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/detail/ContactTracker.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace Engine {

class Collider;
class CompoundAlgorithmPool;
class Rigidbody;
class Transform;
struct BodyState;
struct ColliderState;

struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};  // the surface's, facing the ray
    float distance = 0;
    Collider* collider = nullptr;
};

class Physics final : public System {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    // Rays are cut to this length (metres): Bullet's precision ends well before infinity.
    static constexpr float kMaxRayDistance = 10000;

    Physics();
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Default (0, -9.81, 0) metres per second squared.
    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity);

    // The closest collider along the ray whose object's layer is in `layerMask` (bit n: layer n);
    // trigger colliders count when `hitTriggers`. Rays starting inside a shape do not hit it.
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance = kMaxRayDistance, uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = true) const;

    void OnFixedStep(World& world, float deltaTime) override;

    // Pairs of colliders that Bullet's broadphase holds now: each costs a narrow-phase test every
    // step. For benchmarks and checks of what pairs.
    int BroadphasePairs() const;

private:
    friend class Collider;
    friend class Rigidbody;

    // Joining and leaving, from the components' OnEnable and OnDisable.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Rebuilds a collider's Bullet side after a change of its settings or its place.
    void Reattach(Collider& collider);
    // Mass, inertia, gravity, constraints and the kinematic flag onto the Bullet body.
    void ApplySettings(Rigidbody& body);

    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void Drop(Collider& collider);
    void RebuildCompound(Rigidbody& body);
    void AddToDynamics(Rigidbody& body);
    void AdoptColliders();
    Rigidbody* FindBody(const Collider& collider) const;

    void SyncColliders();
    void SyncBodies(float deltaTime);
    static bool KinematicAtRest(const Rigidbody& body);
    void WriteBack();
    void CollectContacts();

    Vector3 _gravity{0, -9.81f, 0};
    uint32_t _lastContactId = 0;
    // In registration order, with what the step reads of each, so that checking the many that
    // did not move reads one list and their transforms.
    struct Registered {
        Collider* collider;
        const Transform* transform;
        ColliderState* state;
    };
    std::vector<Registered> _colliders;
    std::vector<Rigidbody*> _bodies;
    ContactTracker _contacts;
    // States of components that left, for the next to join (a body turned kinematic leaves and
    // joins again in play); their lists keep their room. A few of each.
    std::vector<std::unique_ptr<ColliderState>> _spareColliders;
    std::vector<std::unique_ptr<BodyState>> _spareBodies;
    std::vector<Collider*> _leaving;  // room for a leaving body's colliders

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<CompoundAlgorithmPool> _compoundAlgorithms;  // outlives the world's pairs
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
};

}  // namespace Engine
