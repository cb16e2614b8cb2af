// Pairs with a compound that lease their algorithm from the pool play out exactly as with the
// algorithm Bullet makes for each pair: two Bullet worlds, one with the pool installed, run the
// same scene and must agree to the bit on every pose, velocity and contact point after every step.
// The scenes start and end many such pairs, with the compound on either side of the pair, with
// one and with several children, against boxes, balls, triggers and a triangle mesh, and with
// more pairs at once than the pool prepares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/detail/CompoundAlgorithmPool.h"

namespace Engine::Testing {
namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A flat road of triangles along z, 12 m wide, from z = -5 to z = 95.
struct Road {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;

    Road() {
        for (int z = 0; z <= 50; ++z)
            for (int x = 0; x <= 1; ++x) vertices.insert(vertices.end(), {x * 12.0f - 6, 0, z * 2.0f - 5});
        for (int z = 0; z < 50; ++z) {
            int a = 2 * z;
            indices.insert(indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(indices.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(vertices.size() / 3);
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        mesh.m_vertexStride = 3 * sizeof(btScalar);
        array.addIndexedMesh(mesh);
        shape = std::make_unique<btBvhTriangleMeshShape>(&array, true);
    }
};

struct SceneSettings {
    int triggersAlongTheRoad = 0;  // small boxes and balls the runners pass through
    int obstacles = 0;             // solid boxes the runners bump into
    int crowd = 0;                 // triggers all around the first runner's start, overlapping it at once
    bool collect = false;          // a trigger leaves the world while a runner is inside it, as a ball picked up
};

// One Bullet world: a runner whose compound is made before the scenery (the compound comes first
// in its pairs), one made after it (second), and a two-part compound; they slide along the road.
class Scene {
public:
    Scene(const SceneSettings& settings, bool pooled) : collect(settings.collect) {
        if (pooled) pool = std::make_unique<CompoundAlgorithmPool>();
        configuration = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
        if (pooled) pool->InstallOn(*dispatcher, *configuration);
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          configuration.get());
        world->setGravity({0, -9.81f, 0});

        capsule = std::make_unique<btCapsuleShape>(0.3f, 1.0f);
        box = std::make_unique<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f));
        ball = std::make_unique<btSphereShape>(0.5f);

        AddRunner({0, 1.0f, 0}, {0, 0, 6}, {{capsule.get(), btVector3(0, 0, 0)}});
        Add(road.shape.get(), {0, 0, 0}, btCollisionObject::CF_STATIC_OBJECT);
        for (int i = 0; i < settings.triggersAlongTheRoad; ++i) {
            btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(ball.get()) : box.get();
            Add(shape, {(i % 3) * 2.5f - 2.5f, 0.8f, 2.0f + i * 1.3f},
                btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        for (int i = 0; i < settings.obstacles; ++i)
            Add(box.get(), {(i % 3) * 2.5f - 2.3f, 0.4f, 6.0f + i * 4.0f}, btCollisionObject::CF_STATIC_OBJECT);
        for (int i = 0; i < settings.crowd; ++i)
            Add(ball.get(), {(i % 5) * 0.2f - 0.4f, 1.0f, (i / 5) * 0.2f - 0.4f},
                btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        AddRunner({2.5f, 1.2f, -2}, {0, 0, 7}, {{capsule.get(), btVector3(0, 0, 0)}});
        AddRunner({-2.5f, 1.5f, -4}, {0, 0, 8},
                  {{box.get(), btVector3(0, 0, 0)}, {ball.get(), btVector3(0, 0.6f, 0.3f)}});
    }

    ~Scene() {
        if (!world) return;
        for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
            world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    }

    // The runners are driven forward at their speed, as the game's track drives its runner;
    // physics lifts, drops and stops them.
    void Step() {
        for (size_t i = 0; i < runners.size(); ++i) {
            btVector3 velocity = runners[i]->getLinearVelocity();
            velocity.setZ(speeds[i]);
            runners[i]->setLinearVelocity(velocity);
        }
        world->stepSimulation(btScalar(0.02), 0, btScalar(0.02));
        if (collect) CollectTriggers();
    }

    // Triggers whose centre a runner's centre has reached leave the world.
    void CollectTriggers() {
        for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* object = world->getCollisionObjectArray()[i];
            if (object->hasContactResponse()) continue;
            const btVector3& at = object->getWorldTransform().getOrigin();
            for (const btRigidBody* runner : runners) {
                btVector3 offset = runner->getWorldTransform().getOrigin() - at;
                if (std::abs(offset.x()) < 1 && std::abs(offset.z()) < 0.2f) {
                    world->removeCollisionObject(object);
                    break;
                }
            }
        }
    }

    int IndexOf(const btCollisionObject* object) const {
        const btCollisionObjectArray& objects = world->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (objects[i] == object) return i;
        return -1;
    }

    // Pairs with a compound: runners against everything but runners.
    int CompoundPairs() const {
        int pairs = 0;
        btBroadphasePairArray& all = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < all.size(); ++i) {
            auto* a = static_cast<btCollisionObject*>(all[i].m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(all[i].m_pProxy1->m_clientObject);
            pairs += a->getCollisionShape()->isCompound() != b->getCollisionShape()->isCompound();
        }
        return pairs;
    }

    bool collect;
    std::unique_ptr<CompoundAlgorithmPool> pool;  // outlives the world's pairs
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btCapsuleShape> capsule;
    std::unique_ptr<btBoxShape> box;
    std::unique_ptr<btSphereShape> ball;
    Road road;
    std::vector<btRigidBody*> runners;
    std::vector<btScalar> speeds;

private:
    struct Part {
        btCollisionShape* shape;
        btVector3 offset;
    };

    void AddRunner(const btVector3& at, const btVector3& velocity, const std::vector<Part>& parts) {
        auto compound = std::make_unique<btCompoundShape>();
        for (const Part& part : parts)
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), part.offset), part.shape);
        btVector3 inertia;
        compound->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setLinearVelocity(velocity);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setAngularFactor(btVector3(0, 1, 0));  // upright in its lane, as the game's runner
        body->setLinearFactor(btVector3(0, 1, 1));
        body->setFriction(0);
        world->addRigidBody(body.get());
        runners.push_back(body.get());
        speeds.push_back(velocity.z());
        compounds.push_back(std::move(compound));
        objects.push_back(std::move(body));
    }

    void Add(btCollisionShape* shape, const btVector3& at, int flags) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setCollisionFlags(flags);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object->setFriction(0);
        world->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(object));
    }
};

// Where the two worlds first part, or an empty string.
std::string FirstDifference(const Scene& bullets, const Scene& pooled) {
    for (size_t i = 0; i < bullets.runners.size(); ++i) {
        const btRigidBody& a = *bullets.runners[i];
        const btRigidBody& b = *pooled.runners[i];
        if (!SameBits(a.getWorldTransform(), b.getWorldTransform())) return "pose of runner " + std::to_string(i);
        if (!SameBits(a.getLinearVelocity(), b.getLinearVelocity())) return "velocity of runner " + std::to_string(i);
    }
    int manifolds = bullets.dispatcher->getNumManifolds();
    if (manifolds != pooled.dispatcher->getNumManifolds()) return "number of manifolds";
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& a = *bullets.dispatcher->getManifoldByIndexInternal(m);
        const btPersistentManifold& b = *pooled.dispatcher->getManifoldByIndexInternal(m);
        std::string where = "manifold " + std::to_string(m);
        if (bullets.IndexOf(a.getBody0()) != pooled.IndexOf(b.getBody0()) ||
            bullets.IndexOf(a.getBody1()) != pooled.IndexOf(b.getBody1()))
            return where + ": bodies";
        if (a.getNumContacts() != b.getNumContacts()) return where + ": number of points";
        for (int p = 0; p < a.getNumContacts(); ++p) {
            const btManifoldPoint& x = a.getContactPoint(p);
            const btManifoldPoint& y = b.getContactPoint(p);
            bool same = SameBits(x.m_positionWorldOnA, y.m_positionWorldOnA) &&
                        SameBits(x.m_positionWorldOnB, y.m_positionWorldOnB) &&
                        SameBits(x.m_normalWorldOnB, y.m_normalWorldOnB) && SameBits(x.m_distance1, y.m_distance1) &&
                        x.m_index0 == y.m_index0 && x.m_index1 == y.m_index1 &&
                        SameBits(x.m_appliedImpulse, y.m_appliedImpulse) && x.m_lifeTime == y.m_lifeTime;
            if (!same) return where + ": point " + std::to_string(p);
        }
    }
    return "";
}

struct Case {
    const char* name;
    SceneSettings settings;
    int steps;
};

const Case kCases[] = {
    {"runners through triggers", {.triggersAlongTheRoad = 60}, 700},
    {"runners collecting triggers", {.triggersAlongTheRoad = 60, .collect = true}, 700},
    {"runners against obstacles", {.triggersAlongTheRoad = 10, .obstacles = 12}, 700},
    {"more pairs at once than prepared", {.triggersAlongTheRoad = 20, .crowd = 25}, 300},
};

TEST(CompoundAlgorithmPoolTest, LeasedAlgorithmsPlayOutExactlyAsBulletsOwn) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Scene bullets(c.settings, false);
        Scene pooled(c.settings, true);
        int mostAtOnce = 0;
        for (int step = 0; step < c.steps; ++step) {
            bullets.Step();
            pooled.Step();
            std::string difference = FirstDifference(bullets, pooled);
            ASSERT_EQ(difference, "") << "after step " << step;
            mostAtOnce = std::max(mostAtOnce, pooled.CompoundPairs());
        }
        // Every pair under way holds one algorithm; the rest wait.
        EXPECT_EQ(pooled.pool->Made() - pooled.pool->Idle(), pooled.CompoundPairs());
        EXPECT_GE(pooled.pool->Made(), mostAtOnce);
    }
}

TEST(CompoundAlgorithmPoolTest, APairThatEndsGivesItsAlgorithmBackForTheNext) {
    Scene pooled({.triggersAlongTheRoad = 60}, true);
    int started = 0, before = 0;
    for (int step = 0; step < 700; ++step) {
        pooled.Step();
        int now = pooled.CompoundPairs();
        started += std::max(0, now - before);
        before = now;
    }
    ASSERT_GT(started, 3 * CompoundAlgorithmPool::kPrepared);  // the scene does start many pairs
    EXPECT_EQ(pooled.pool->Made(), CompoundAlgorithmPool::kPrepared);
    // When the world lets its objects go, every algorithm comes back.
    pooled.world.reset();
    EXPECT_EQ(pooled.pool->Idle(), pooled.pool->Made());
}

}  // namespace
}  // namespace Engine::Testing
