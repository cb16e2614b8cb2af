#pragma once
// Internal to engine/physics; game and app code include Physics.h and the collider and rigid-body headers instead.
// Bullet's algorithm for a pair of a compound shape (every body's shape) and another shape,
// kept from one pair to the next.
//
// Why: Bullet makes the algorithm when a pair starts and frees it when the pair ends, and every
// new one allocates its lists (its children's algorithms, its tree walk's stack, its manifolds)
// afresh. The runner's body starts such a pair with every ball, gap and gate it passes: two to
// three allocations each, most of Bullet's allocations while a level plays.
//
// How: the pair gets a small forwarding algorithm from Bullet's own pool; it leases one of
// Bullet's compound algorithms from here and hands it back when the pair ends, its lists kept.
// A leased algorithm is set up exactly as a new one (children's algorithms, shape revision,
// sides, shared manifold) and Bullet's own code does all the work, so results are the same to
// the bit. The pool must outlive the dispatcher's pairs (declare it before the world).
#include <memory>
#include <vector>

#include "engine/physics/detail/BulletMath.h"

namespace Engine {

class CompoundAlgorithmPool {
public:
    // Pairs with a compound that can be under way at once before the pool grows (a level has a
    // handful; physics_bench's crowd some hundreds).
    static constexpr int kPrepared = 16;

    CompoundAlgorithmPool();
    ~CompoundAlgorithmPool();
    CompoundAlgorithmPool(const CompoundAlgorithmPool&) = delete;
    CompoundAlgorithmPool& operator=(const CompoundAlgorithmPool&) = delete;

    // Takes over every pair type for which `configuration` picks Bullet's compound algorithm
    // (a compound against anything but a compound, either way round).
    void InstallOn(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);

    // Algorithms made so far, leased or idle, and those idle now.
    int Made() const { return static_cast<int>(_all.size()); }
    int Idle() const { return static_cast<int>(_idle.size()); }

    class Reusable;

private:
    class Lease;
    class CreateFunc;

    Reusable* Take(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                   const btCollisionObjectWrapper* body1, bool swapped);
    void Give(Reusable& algorithm);

    std::vector<std::unique_ptr<Reusable>> _all;
    std::vector<Reusable*> _idle;
    std::unique_ptr<CreateFunc> _create;
    std::unique_ptr<CreateFunc> _createSwapped;
};

}  // namespace Engine
