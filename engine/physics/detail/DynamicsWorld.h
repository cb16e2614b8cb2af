#pragma once
// Internal to engine/physics; game and app code include Physics.h and the collider and rigid-body headers instead.
// Bullet's discrete world, with one change before each step's solve: a dynamic body that may move
// along some axes only (FreezePosition*) and is moved by hand into a triangle mesh is pushed out
// of the mesh along the axes it may move on.
//
// Why: a mesh is a surface without sides. A body carried sideways by hand (the runner, whose
// track moves it forward while physics only lifts and drops it) that comes in low at the start of
// a road enters the surface edge on; the shortest way out is back across the edge, which the
// solver cannot take on a frozen axis, so the contact held nothing and the body sank through the
// road. Such a contact (its normal mostly along frozen axes) is turned along the free axes, towards
// the side of the surface where the body's centre is: a runner whose centre is above the road is
// lifted onto it, one whose centre is below falls on. Contacts whose normal already lies mostly
// along the free axes (landing, slopes) are left as Bullet made them.
//
// Costs: one pass over the step's contact points, before the solver's own.
#include "engine/physics/detail/BulletMath.h"

namespace Engine {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The share of a contact normal along a body's free axes below which the normal is turned.
    static constexpr btScalar kLeastFreeShare = btScalar(0.5);

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    void TurnMeshContacts(btPersistentManifold& manifold);
};

}  // namespace Engine
