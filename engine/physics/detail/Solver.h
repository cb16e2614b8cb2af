#pragma once
// Internal to engine/physics; game and app code include Physics.h and the collider and rigid-body headers instead.
// Bullet's sequential impulse solver with its scratch lists made roomy up front: Bullet grows them
// by doubling the first time a step has more bodies or contacts than any before, so a level's
// first landings and hits allocated while it played. Room only: the solver is Bullet's, unchanged.
#include "engine/physics/detail/BulletMath.h"

namespace Engine {

class Solver final : public btSequentialImpulseConstraintSolver {
public:
    // Bodies and contact points of one step that fit without growing (a level has a few dynamic
    // bodies touching a few road pieces; Bullet keeps up to 4 points per manifold).
    static constexpr int kBodies = 64;
    static constexpr int kContacts = 256;

    Solver();
};

}  // namespace Engine
