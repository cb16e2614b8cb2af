#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/CompoundAlgorithmPool.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/Simulation.h"
#include "engine/physics/detail/Solver.h"

namespace Engine {

namespace {

// Static colliders never pair with each other; everything else pairs with everything.
constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

// Without colliders a body still needs some inertia: that of a ball of half a metre.
constexpr float kBareInertiaPerKilogram = 0.1f;

// Bullet makes its pool of contact manifolds (880 bytes each) in full up front and touches all
// of it: its default of 4096 is 3.6 MB per world. A level has about ten manifolds at its busiest,
// physics_bench's crowd about 450; past the pool Bullet allocates from the heap. The pool of pair
// algorithms (192 bytes each) keeps Bullet's size.
constexpr int kPooledManifolds = 1024;

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPooledManifolds;
    return info;
}

// Bullet's own test of groups and masks, and no pair of a body with a collider that rides on it
// (a trigger such as the runner's ground sensor): the contacts of such a pair are never reported
// (CollectContacts), and it cost a narrow-phase test every step. Bodies and the colliders they
// carry have the body as their user pointer; static colliders have none. Holds no state, so one
// serves every world.
class OwnBodyFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask)) return false;
        if (!(b->m_collisionFilterGroup & a->m_collisionFilterMask)) return false;
        const void* owner = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserPointer();
        return !owner || owner != static_cast<const btCollisionObject*>(b->m_clientObject)->getUserPointer();
    }
};

OwnBodyFilter ownBodyFilter;

// Left states kept for components that join later, of each kind: more than a level turns or
// enables in play at once.
constexpr size_t kSpareStates = 16;

template <class State>
State* JoiningState(std::vector<std::unique_ptr<State>>& spares) {
    if (spares.empty()) {
        auto* made = new State;
        made->MakeRoom();
        return made;
    }
    State* state = spares.back().release();
    spares.pop_back();
    return state;
}

template <class State>
void LeftState(State* state, std::vector<std::unique_ptr<State>>& spares) {
    if (spares.size() == kSpareStates) {
        delete state;
        return;
    }
    state->Clear();
    spares.emplace_back(state);
}

// Steps a static collider stays awake after it last moved: a second.
constexpr uint32_t kStepsToRest = 50;

// The collider whose shape Bullet reports: a compound's child by index, else the object's shape.
Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

void CollectAncestors(const Transform& transform, std::vector<const Transform*>& out) {
    out.clear();
    for (const Transform* t = transform.Parent(); t; t = t->Parent()) out.push_back(t);
}

bool AncestorsChanged(const Transform& transform, const std::vector<const Transform*>& ancestors) {
    size_t i = 0;
    for (const Transform* t = transform.Parent(); t; t = t->Parent(), ++i)
        if (i == ancestors.size() || ancestors[i] != t) return true;
    return i != ancestors.size();
}

// Poses read back through a parent's matrices differ in the last bits; that is no move.
bool NearlySame(const btTransform& a, const btTransform& b) {
    constexpr btScalar kTolerance = 1e-10f;  // squared
    if ((a.getOrigin() - b.getOrigin()).length2() > kTolerance) return false;
    for (int row = 0; row < 3; ++row)
        if ((a.getBasis()[row] - b.getBasis()[row]).length2() > kTolerance) return false;
    return true;
}

btTransform TransformPose(const Transform& transform) { return ToBullet(transform.Position(), transform.Rotation()); }

btVector3 FreeAxes(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    return {HasAny(constraints, x) ? 0.0f : 1.0f, HasAny(constraints, y) ? 0.0f : 1.0f,
            HasAny(constraints, z) ? 0.0f : 1.0f};
}

btScalar BoxVolume(const btCollisionShape& shape) {
    btVector3 min, max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    btVector3 size = max - min;
    return size.x() * size.y() * size.z();
}

// The diagonal inertia of a body whose mass is spread over its parts by the volume of their
// boxes: each part's own inertia, turned into the body's axes, plus its offset's share.
btVector3 PartsInertia(const btCompoundShape& compound, btScalar mass) {
    int count = compound.getNumChildShapes();
    btScalar totalVolume = 0;
    for (int i = 0; i < count; ++i) totalVolume += BoxVolume(*compound.getChildShape(i));
    btVector3 inertia(0, 0, 0);
    for (int i = 0; i < count; ++i) {
        const btCollisionShape& shape = *compound.getChildShape(i);
        btScalar share = totalVolume > 0 ? BoxVolume(shape) / totalVolume : btScalar(1) / btScalar(count);
        btScalar partMass = mass * share;
        btVector3 own;
        shape.calculateLocalInertia(partMass, own);
        const btTransform& pose = compound.getChildTransform(i);
        const btMatrix3x3& r = pose.getBasis();
        const btVector3& d = pose.getOrigin();
        for (int axis = 0; axis < 3; ++axis) {
            btScalar turned = 0;
            for (int k = 0; k < 3; ++k) turned += r[axis][k] * r[axis][k] * own[k];
            inertia[axis] += turned + partMass * (d.length2() - d[axis] * d[axis]);
        }
    }
    return inertia;
}

// Keeps the closest hit of a collider in the layer mask.
class RayFilter final : public btCollisionWorld::RayResultCallback {
public:
    RayFilter(uint32_t layerMask, bool hitTriggers) : _layerMask(layerMask), _hitTriggers(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy*) const override { return true; }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* candidate = ColliderOf(result.m_collisionObject, child);
        if (!candidate || !Accepts(*candidate)) return m_closestHitFraction;
        collider = candidate;
        m_collisionObject = result.m_collisionObject;
        m_closestHitFraction = result.m_hitFraction;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

private:
    bool Accepts(const Collider& candidate) const {
        int layer = candidate.gameObject().Layer() & 31;
        return ((_layerMask >> layer) & 1u) && (_hitTriggers || !candidate.IsTrigger());
    }

    uint32_t _layerMask;
    bool _hitTriggers;
};

}  // namespace

Physics::Physics()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      _compoundAlgorithms(std::make_unique<CompoundAlgorithmPool>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<Solver>()),
      _dynamics(
          std::make_unique<DynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _configuration.get())) {
    _compoundAlgorithms->InstallOn(*_dispatcher, *_configuration);
    _dynamics->setGravity(ToBullet(_gravity));
    // Bullet boxes only the active objects each step: static colliders sleep while they rest
    // (see SyncColliders), so a level's scenery is boxed when it joins and when it moves.
    _dynamics->setForceUpdateAllAabbs(false);
    _dynamics->getPairCache()->setOverlapFilterCallback(&ownBodyFilter);
    _spareColliders.reserve(kSpareStates);
    _spareBodies.reserve(kSpareStates);
    _leaving.reserve(kSpareStates);
}

Physics::~Physics() {
    // Normally every component has left already (the world destroys its objects first); a
    // Physics replaced while components still use it lets them go without events.
    for (const Registered& registered : _colliders) {
        Drop(*registered.collider);
        registered.collider->_state.Reset();
    }
    for (Rigidbody* body : _bodies) {
        _dynamics->removeRigidBody(body->_state->body.get());
        body->_state.Reset();
    }
}

void Physics::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    _dynamics->setGravity(ToBullet(gravity));
    for (Rigidbody* body : _bodies) ApplySettings(*body);
}

// ---------------------------------------------------------------- joining and leaving

void Physics::AddCollider(Collider& collider) {
    collider.Validate();  // before anything is registered
    ColliderState* state = JoiningState(_spareColliders);
    state->physics = this;
    state->contactId = ++_lastContactId;
    collider._state.Reset(state);
    _colliders.push_back({&collider, &collider.transform(), state});
    Attach(collider);
}

void Physics::RemoveCollider(Collider& collider) {
    Detach(collider);
    LeftState(collider._state.Release(), _spareColliders);
    std::erase_if(_colliders, [&](const Registered& registered) { return registered.collider == &collider; });
    _contacts.ColliderRemoved();
}

void Physics::AddBody(Rigidbody& rigidbody) {
    BodyState* state = JoiningState(_spareBodies);
    state->physics = this;
    state->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, state->compound.get());
    state->body = std::make_unique<btRigidBody>(info);
    rigidbody._state.Reset(state);

    btRigidBody& body = *state->body;
    body.setUserPointer(&rigidbody);  // for OwnBodyFilter
    body.setWorldTransform(TransformPose(rigidbody.transform()));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setActivationState(DISABLE_DEACTIVATION);              // sleeping bodies would stop reporting stays
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);  // each body takes it from ApplySettings
    state->syncedPosition = rigidbody.transform().Position();
    state->syncedRotation = rigidbody.transform().Rotation();
    ApplySettings(rigidbody);
    body.setLinearVelocity(ToBullet(rigidbody._velocity) * body.getLinearFactor());
    body.setAngularVelocity(ToBullet(rigidbody._angularVelocity * Math::kDegToRad) * body.getAngularFactor());
    AddToDynamics(rigidbody);
    _bodies.push_back(&rigidbody);
    AdoptColliders();
}

void Physics::RemoveBody(Rigidbody& rigidbody) {
    rigidbody._velocity = rigidbody.Velocity();
    rigidbody._angularVelocity = rigidbody.AngularVelocity();
    BodyState& state = *rigidbody._state;
    _dynamics->removeRigidBody(state.body.get());
    std::erase(_bodies, &rigidbody);
    std::vector<Collider*> attached;
    attached.swap(_leaving);  // its room; a call from within would find none and make its own
    attached.swap(state.attached);
    for (Collider* collider : attached) Drop(*collider);
    LeftState(rigidbody._state.Release(), _spareBodies);
    // Found no more, the body leaves its colliders to the next body up, or to the static world.
    for (Collider* collider : attached) Attach(*collider);
    attached.clear();
    _leaving.swap(attached);
}

void Physics::Reattach(Collider& collider) {
    Detach(collider);
    Attach(collider);
}

void Physics::AdoptColliders() {
    for (const Registered& registered : _colliders)
        if (FindBody(*registered.collider) != registered.state->body) Reattach(*registered.collider);
}

Rigidbody* Physics::FindBody(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->Parent())
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body && body->_state) return body;
    return nullptr;
}

void Physics::Attach(Collider& collider) {
    ColliderState& state = *collider._state;
    Rigidbody* body = FindBody(collider);
    state.body = body;
    state.stepsToRest = 0;  // a new static object sleeps, boxed where it joins
    CollectAncestors(collider.transform(), state.ancestors);
    state.scale = collider.transform().LossyScale();
    state.poseVersion = collider.transform().PoseVersion();  // read after the scale: the values are fresh
    state.shape = collider.MakeShape(state.scale);
    if (!state.shape) return;
    state.shape->setUserPointer(&collider);

    bool solid = !collider.IsTrigger();
    if (body && solid && !collider.IsConvex() && !body->IsKinematic()) {
        collider.world().log().Error(
            "{} on '{}' is a static triangle mesh and cannot move with the dynamic "
            "Rigidbody on '{}': it takes no part in physics",
            collider.TypeName(), collider.gameObject().Name(), body->gameObject().Name());
        state.shape.reset();
        return;
    }
    if (body) body->_state->attached.push_back(&collider);
    if (body && solid && collider.IsConvex()) {
        state.part = true;
        body->_state->parts.push_back(&collider);
        RebuildCompound(*body);
        return;
    }
    state.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *state.object;
    object.setCollisionShape(state.shape.get());
    object.setUserPointer(body);  // for OwnBodyFilter: null when static
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (!solid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object.setWorldTransform(WorldPoseOf(collider));
    if (body)
        _dynamics->addCollisionObject(&object, kMovingGroup, kAllGroups);
    else
        _dynamics->addCollisionObject(&object, kStaticGroup, kAllGroups ^ kStaticGroup);
}

void Physics::Detach(Collider& collider) {
    ColliderState& state = *collider._state;
    if (Rigidbody* body = state.body; body && state.shape) {
        std::erase(body->_state->attached, &collider);
        if (state.part) {
            std::erase(body->_state->parts, &collider);
            RebuildCompound(*body);  // before the part's shape goes
        }
    }
    Drop(collider);
}

void Physics::Drop(Collider& collider) {
    ColliderState& state = *collider._state;
    if (state.object) _dynamics->removeCollisionObject(state.object.get());
    state.object.reset();
    state.shape.reset();
    state.part = false;
    state.body = nullptr;
}

void Physics::RebuildCompound(Rigidbody& rigidbody) {
    BodyState& state = *rigidbody._state;
    btRigidBody& body = *state.body;
    // Out of the world and back: the pairs that knew the old compound go with it.
    _dynamics->removeRigidBody(&body);
    auto compound = std::make_unique<btCompoundShape>();
    btTransform toBody = TransformPose(rigidbody.transform()).inverse();
    for (Collider* part : state.parts) {
        ColliderState& partState = *part->_state;
        partState.pose = toBody * WorldPoseOf(*part);
        compound->addChildShape(partState.pose, partState.shape.get());
    }
    body.setCollisionShape(compound.get());
    state.compound = std::move(compound);
    ApplySettings(rigidbody);
    AddToDynamics(rigidbody);
}

// A body without solid parts has nothing to touch: it pairs with nothing, so Bullet's broadphase
// keeps no pairs and its dispatcher runs no tests for it.
void Physics::AddToDynamics(Rigidbody& rigidbody) {
    BodyState& state = *rigidbody._state;
    _dynamics->addRigidBody(state.body.get(), kMovingGroup, state.parts.empty() ? 0 : kAllGroups);
}

void Physics::ApplySettings(Rigidbody& rigidbody) {
    btRigidBody& body = *rigidbody._state->body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rigidbody._isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (rigidbody._isKinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        btScalar mass = std::max(rigidbody._mass, Rigidbody::kMinimumMass);
        const btCompoundShape& compound = *rigidbody._state->compound;
        btVector3 inertia = compound.getNumChildShapes() > 0 ? PartsInertia(compound, mass)
                                                             : btVector3(1, 1, 1) * (mass * kBareInertiaPerKilogram);
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
    using C = RigidbodyConstraints;
    RigidbodyConstraints constraints = rigidbody._constraints;
    body.setLinearFactor(FreeAxes(constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    body.setAngularFactor(FreeAxes(constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
    bool falls = rigidbody._useGravity && !rigidbody._isKinematic;
    body.setGravity(falls ? ToBullet(_gravity) : btVector3(0, 0, 0));
}

// ---------------------------------------------------------------- the step

void Physics::OnFixedStep(World&, float deltaTime) {
    SyncColliders();
    SyncBodies(deltaTime);
    _dynamics->stepSimulation(deltaTime, 0, deltaTime);
    WriteBack();
    CollectContacts();
    _contacts.Dispatch();
}

// Colliders whose transforms did not move since their pose was last taken are skipped: their
// place, parents and scale are as Bullet has them. A static collider that moves is woken: Bullet
// boxes it every step until it has rested for kStepsToRest steps, then it sleeps again. The wait
// keeps a collider that pauses now and then from shuttling between the broadphase's resting and
// moving trees (each trip allocates in Bullet).
void Physics::SyncColliders() {
    for (const Registered& registered : _colliders) {
        ColliderState& state = *registered.state;
        const Transform& transform = *registered.transform;
        if (transform.PoseVersion() == state.poseVersion) {
            if (state.stepsToRest > 0 && --state.stepsToRest == 0) state.object->setActivationState(ISLAND_SLEEPING);
            continue;
        }
        Collider& collider = *registered.collider;
        if (AncestorsChanged(transform, state.ancestors) || transform.LossyScale() != state.scale) {
            Reattach(collider);
            continue;
        }
        if (state.object) {
            state.object->setWorldTransform(WorldPoseOf(collider));
            if (!state.body) {
                state.object->setActivationState(ACTIVE_TAG);
                state.stepsToRest = kStepsToRest;
            }
        }
        state.poseVersion = transform.PoseVersion();  // after LossyScale read the values afresh
    }
}

// A kinematic body whose transform and parts have not moved since its last sync is where Bullet
// has it, with its parts where they were: syncing it again would change nothing.
bool Physics::KinematicAtRest(const Rigidbody& rigidbody) {
    const BodyState& state = *rigidbody._state;
    if (!rigidbody._isKinematic || rigidbody.transform().PoseVersion() != state.poseVersion) return false;
    for (const Collider* part : state.parts)
        if (part->transform().PoseVersion() != part->_state->partVersion) return false;
    return true;
}

void Physics::SyncBodies(float deltaTime) {
    for (Rigidbody* rigidbody : _bodies) {
        if (KinematicAtRest(*rigidbody)) continue;
        BodyState& state = *rigidbody->_state;
        btRigidBody& body = *state.body;
        const Transform& transform = rigidbody->transform();
        Vector3 position = transform.Position();
        Quaternion rotation = transform.Rotation();
        state.poseVersion = transform.PoseVersion();  // after the values were read afresh
        btTransform pose = ToBullet(position, rotation);
        if (rigidbody->_isKinematic)
            body.setWorldTransform(pose);  // Bullet derives the kinematic velocity from the move
        else if (position != state.syncedPosition || rotation != state.syncedRotation)
            body.setCenterOfMassTransform(pose);
        state.syncedPosition = position;
        state.syncedRotation = rotation;

        bool partsMoved = false;
        btTransform toBody = pose.inverse();
        for (size_t i = 0; i < state.parts.size(); ++i) {
            ColliderState& part = *state.parts[i]->_state;
            btTransform partPose = toBody * WorldPoseOf(*state.parts[i]);
            part.partVersion = state.parts[i]->transform().PoseVersion();
            if (NearlySame(partPose, part.pose)) continue;
            part.pose = partPose;
            state.compound->updateChildTransform(static_cast<int>(i), partPose, false);
            partsMoved = true;
        }
        if (partsMoved) {
            state.compound->recalculateLocalAabb();
            ApplySettings(*rigidbody);
        }

        if (rigidbody->_isKinematic) continue;
        body.setLinearVelocity(body.getLinearVelocity() / (1 + rigidbody->_drag * deltaTime));
        body.setAngularVelocity(body.getAngularVelocity() / (1 + rigidbody->_angularDrag * deltaTime));
        state.velocityBeforeStep = ToEngine(body.getLinearVelocity());
    }
}

void Physics::WriteBack() {
    for (Rigidbody* rigidbody : _bodies) {
        if (rigidbody->_isKinematic) continue;
        BodyState& state = *rigidbody->_state;
        const btTransform& pose = state.body->getWorldTransform();
        Transform& transform = rigidbody->transform();
        transform.SetPosition(ToEngine(pose.getOrigin()));
        transform.SetRotation(ToEngine(pose.getRotation()));
        state.syncedPosition = transform.Position();
        state.syncedRotation = transform.Rotation();
    }
}

void Physics::CollectContacts() {
    _contacts.BeginStep();
    int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            Collider* a = ColliderOf(manifold->getBody0(), point.m_index0);
            Collider* b = ColliderOf(manifold->getBody1(), point.m_index1);
            if (!a || !b) continue;
            Rigidbody* body = a->_state->body;
            if (body && body == b->_state->body) continue;
            Vector3 midpoint = ToEngine((point.m_positionWorldOnA + point.m_positionWorldOnB) * btScalar(0.5));
            _contacts.AddContact(*a, *b, midpoint, ToEngine(point.m_normalWorldOnB), point.getDistance());
        }
    }
}

// ---------------------------------------------------------------- queries

int Physics::BroadphasePairs() const { return _dynamics->getPairCache()->getNumOverlappingPairs(); }

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           uint32_t layerMask, bool hitTriggers) const {
    Vector3 unit = Math::Normalize(direction);
    if (unit == Vector3(0) || !(maxDistance > 0)) return std::nullopt;
    float length = std::min(maxDistance, kMaxRayDistance);
    RayFilter filter(layerMask, hitTriggers);
    _dynamics->rayTest(ToBullet(origin), ToBullet(origin + unit * length), filter);
    if (!filter.collider) return std::nullopt;
    RaycastHit hit;
    hit.distance = filter.m_closestHitFraction * length;
    hit.point = origin + unit * hit.distance;
    hit.normal = Math::Normalize(ToEngine(filter.normal));
    if (glm::dot(hit.normal, unit) > 0) hit.normal = -hit.normal;  // a mesh's back face
    hit.collider = filter.collider;
    return hit;
}

}  // namespace Engine
