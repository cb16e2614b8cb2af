/*
 * Lends compound algorithms to pairs and takes them back when the pairs end. Once InstallOn has
 * registered the two create functions, a new pair reaches CreateCollisionAlgorithm, which builds a
 * Lease around an algorithm from Take; destroying the Lease calls Give. _all owns the algorithms
 * and only grows, while _idle points to those free to lend, the last returned going out first.
 */
#include "engine/physics/detail/CompoundAlgorithmPool.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <new>

namespace Engine {

// Bullet's compound algorithm, set up again for each new pair as its constructor would.
class CompoundAlgorithmPool::Reusable final : public btCompoundCollisionAlgorithm {
public:
    using btCompoundCollisionAlgorithm::btCompoundCollisionAlgorithm;

    // Expects an empty child list, as a fresh algorithm of no children or Finish leaves it;
    // children still listed would be overwritten without being freed.
    void Restart(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                 const btCollisionObjectWrapper* body1, bool swapped) {
        m_dispatcher = info.m_dispatcher1;
        m_isSwapped = swapped;
        m_sharedManifold = info.m_manifold;
        m_ownsManifold = false;
        const btCollisionShape* shape = (swapped ? body1 : body0)->getCollisionShape();
        m_compoundShapeRevision = static_cast<const btCompoundShape*>(shape)->getUpdateRevision();
        // Comes last because it looks up the children's algorithms through the dispatcher, side
        // and shared manifold set above.
        preallocateChildAlgorithms(body0, body1);
    }

    // What the destructor does, keeping the lists' room.
    void Finish() {
        // Frees the children through m_dispatcher, so the dispatcher must still exist. The resize
        // then forgets the freed pointers but keeps the capacity; without it the destructor would
        // free them a second time.
        removeChildAlgorithms();
        m_childCollisionAlgorithms.resize(0);
    }

    // Room for the children of a small body from the start.
    void Reserve(int children) { m_childCollisionAlgorithms.reserve(children); }
};

// What the pair holds, in Bullet's algorithm pool: forwards to its leased algorithm and gives it
// back when the pair ends (Bullet destroys the pair's algorithm in place).
class CompoundAlgorithmPool::Lease final : public btCollisionAlgorithm {
public:
    Lease(const btCollisionAlgorithmConstructionInfo& info, CompoundAlgorithmPool& pool, Reusable& algorithm)
        : btCollisionAlgorithm(info), _pool(pool), _algorithm(algorithm) {}
    ~Lease() override { _pool.Give(_algorithm); }
    // A copy would give the same algorithm back twice, and two later pairs would then share it.
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        _algorithm.processCollision(body0, body1, info, result);
    }
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& info,
                                   btManifoldResult* result) override {
        return _algorithm.calculateTimeOfImpact(body0, body1, info, result);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override { _algorithm.getAllContactManifolds(manifolds); }

private:
    CompoundAlgorithmPool& _pool;
    Reusable& _algorithm;
};

class CompoundAlgorithmPool::CreateFunc final : public btCollisionAlgorithmCreateFunc {
public:
    CreateFunc(CompoundAlgorithmPool& pool, bool swapped) : _pool(pool), _compoundSecond(swapped) {}

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        // The memory comes from the dispatcher because Bullet returns it there after running the
        // destructor in place.
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Lease));
        return new (memory) Lease(info, _pool, *_pool.Take(info, body0, body1, _compoundSecond));
    }

private:
    CompoundAlgorithmPool& _pool;
    bool _compoundSecond;
};

namespace {

// A compound of no children, to make algorithms before any pair needs one.
struct EmptyPair {
    // No bounding tree and no children, so constructing an algorithm on it looks up no child
    // algorithm and needs no dispatcher.
    btCompoundShape shape{false};
    btCollisionObject object;
    // Declared after the shape and object, which must be constructed before the wrappers refer to
    // them.
    btCollisionObjectWrapper compound{nullptr, &shape, &object, object.getWorldTransform(), -1, -1};
    btCollisionObjectWrapper other{nullptr, &shape, &object, object.getWorldTransform(), -1, -1};
};

constexpr int kChildrenReserved = 4;

}  // namespace

CompoundAlgorithmPool::CompoundAlgorithmPool()
    : _create(std::make_unique<CreateFunc>(*this, false)), _createSwapped(std::make_unique<CreateFunc>(*this, true)) {
    EmptyPair empty;
    // Left at its defaults, with no dispatcher or manifold; Restart fills in both when a pair
    // leases the algorithm.
    btCollisionAlgorithmConstructionInfo info;
    // Room for 32 pointers though 16 algorithms are made, so the first 16 extra ones do not regrow
    // either list.
    _all.reserve(2 * kPrepared);
    _idle.reserve(2 * kPrepared);
    for (int i = 0; i < kPrepared; ++i) {
        _all.push_back(std::make_unique<Reusable>(info, &empty.compound, &empty.other, false));
        _all.back()->Reserve(kChildrenReserved);
        _idle.push_back(_all.back().get());
    }
}

// Defined here because unique_ptr needs the complete Reusable and CreateFunc to delete them.
CompoundAlgorithmPool::~CompoundAlgorithmPool() = default;

void CompoundAlgorithmPool::InstallOn(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration) {
    // A box stands for any shape that is not a compound: the two create functions found here are
    // compared by address with each entry of the table below. A pair of two compounds has another
    // function, matches neither and keeps it.
    btCollisionAlgorithmCreateFunc* compoundFirst =
        configuration.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    btCollisionAlgorithmCreateFunc* compoundSecond =
        configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
    for (int a = 0; a < MAX_BROADPHASE_COLLISION_TYPES; ++a) {
        for (int b = 0; b < MAX_BROADPHASE_COLLISION_TYPES; ++b) {
            btCollisionAlgorithmCreateFunc* bullets = configuration.getCollisionAlgorithmCreateFunc(a, b);
            if (bullets == compoundFirst) dispatcher.registerCollisionCreateFunc(a, b, _create.get());
            if (bullets == compoundSecond) dispatcher.registerCollisionCreateFunc(a, b, _createSwapped.get());
        }
    }
}

CompoundAlgorithmPool::Reusable* CompoundAlgorithmPool::Take(const btCollisionAlgorithmConstructionInfo& info,
                                                             const btCollisionObjectWrapper* body0,
                                                             const btCollisionObjectWrapper* body1, bool swapped) {
    // With nothing idle the pool grows by one, built directly for this pair; it joins _idle when
    // its lease ends.
    if (_idle.empty()) {
        _all.push_back(std::make_unique<Reusable>(info, body0, body1, swapped));
        return _all.back().get();
    }
    Reusable* algorithm = _idle.back();
    // Taken off the list before Restart, which may come back into Take for a child that is itself
    // a compound; that call must not find this algorithm idle.
    _idle.pop_back();
    algorithm->Restart(info, body0, body1, swapped);
    return algorithm;
}

void CompoundAlgorithmPool::Give(Reusable& algorithm) {
    // Children are freed before the algorithm becomes available, so an idle one holds no reference
    // to the ended pair's shapes.
    algorithm.Finish();
    _idle.push_back(&algorithm);
}

}  // namespace Engine
