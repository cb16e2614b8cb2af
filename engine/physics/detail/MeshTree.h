#pragma once
// Internal to engine/physics; game and app code include Physics.h and the collider and rigid-body headers instead.
// The bounding-volume tree of a MeshCollider's shape: Bullet's quantized tree, node for node and
// bit for bit what `btOptimizedBvh::build` makes with compression (the same leaves, split axes and
// split points, the same node order, bounds, escape indices and subtree headers), so a query
// visits the same triangles in the same order and the simulation does not change.
//
// Why not Bullet's own build: it works from the quantized leaves alone and turns them back into
// floats on every pass over every level of the tree (five passes, thirty divisions per leaf per
// level), which made it a third of a level swap. Here each leaf's centre and merge bounds, which
// depend on the leaf only, are worked out once, and one pass per level finds the mean and the
// node's bounds together; the arithmetic of every value is Bullet's, in the same order.
//
// Costs: O(n log n) for n triangles, one allocation for the build's leaves besides the tree's
// arrays. Bullet's limits hold: at most 2^21 triangles in the one part a collider has.
#include <vector>

#include "engine/physics/detail/BulletMath.h"

namespace Engine {

class MeshTree final : public btOptimizedBvh {
public:
    // `indices` names three vertices per triangle in `coordinates` (x, y, z each); `boxMin` and
    // `boxMax` bound every vertex a triangle uses (the shape's local box). Without triangles the
    // tree is empty (no node, no subtree), which no shape may be given.
    MeshTree(const btScalar* coordinates, const int* indices, int triangleCount, const btVector3& boxMin,
             const btVector3& boxMax);

    // Nodes in use, leaves and inner nodes (2n − 1 for n triangles).
    int NodeCount() const { return m_curNodeIndex; }

private:
    // A triangle's node with what the build reads of it: the centre of its box as Bullet sees it
    // (unquantized) and its box quantized again, as Bullet merges it into inner nodes.
    struct Leaf {
        btScalar centre[3];
        unsigned short mergeMin[3];
        unsigned short mergeMax[3];
        btQuantizedBvhNode node;
    };
    Leaf MakeLeaf(const btScalar* coordinates, const int* triangle, int index) const;
    void BuildNode(int start, int end);
    // The axis of greatest spread of the centres and their mean along it, written into the inner
    // node `node` with its bounds.
    int SplitAxis(int start, int end, btScalar& splitValue, btQuantizedBvhNode& node) const;
    int Partition(int start, int end, int axis, btScalar splitValue);

    std::vector<Leaf> _leaves;
    unsigned short _emptyMin[3];
    unsigned short _emptyMax[3];
};

}  // namespace Engine
