/*
 * Adjusts contact normals between the finding of contacts and Bullet's solve. Each manifold that
 * joins an axis-locked body to a concave shape has its mostly blocked normals replaced; the points
 * and their depths stay as found.
 */
#include "engine/physics/detail/DynamicsWorld.h"

namespace Engine {

namespace {

// A dynamic body with at least one frozen linear axis, else null.
const btRigidBody* AxisLockedBody(const btCollisionObject* object) {
    const btRigidBody* body = btRigidBody::upcast(object);
    // Static and kinematic bodies have zero inverse mass and are passed over.
    if (!body || body->getInvMass() <= 0) return nullptr;
    const btVector3& free = body->getLinearFactor();
    return free.x() == 0 || free.y() == 0 || free.z() == 0 ? body : nullptr;
}

bool IsMesh(const btCollisionObject* object) { return object->getCollisionShape()->isConcave(); }

}  // namespace

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    for (int i = 0; i < m_dispatcher1->getNumManifolds(); ++i)
        TurnMeshContacts(*m_dispatcher1->getManifoldByIndexInternal(i));
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void DynamicsWorld::TurnMeshContacts(btPersistentManifold& manifold) {
    const btCollisionObject* a = manifold.getBody0();
    const btCollisionObject* b = manifold.getBody1();
    const btRigidBody* body = nullptr;
    btScalar side = 1;  // the normal points from body1 to body0: +1 pushes body0 away, -1 body1
    if ((body = AxisLockedBody(a)) && IsMesh(b)) {
        side = 1;
    } else if ((body = AxisLockedBody(b)) && IsMesh(a)) {
        side = -1;
    } else {
        return;
    }
    const btVector3& free = body->getLinearFactor();
    const btVector3& centre = body->getCenterOfMassPosition();
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        btManifoldPoint& point = manifold.getContactPoint(j);
        btVector3 push = side * point.m_normalWorldOnB;
        // Multiplying by the linear factor drops the frozen axes. With only y free, a normal of
        // (0, 0.3, 0.95) keeps 0.3 and is turned.
        if ((push * free).length() >= kLeastFreeShare) continue;
        const btVector3& onMesh = side > 0 ? point.m_positionWorldOnB : point.m_positionWorldOnA;
        btVector3 out = (centre - onMesh) * free;
        // A centre level with the point along the free axes, or a body with no free axis, gives no
        // direction to normalize.
        if (out.length2() < SIMD_EPSILON) continue;
        // The sign is applied again to keep Bullet's direction, from body1 to body0.
        point.m_normalWorldOnB = side * out.normalized();
    }
}

}  // namespace Engine
