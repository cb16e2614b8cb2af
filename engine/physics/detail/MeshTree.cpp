#include "engine/physics/detail/MeshTree.h"

#include <algorithm>
#include <utility>

namespace Engine {

namespace {

// Bullet widens a leaf's box to at least this much along each axis before quantizing it.
constexpr btScalar kLeastExtent = btScalar(0.002);
constexpr btScalar kLeastHalfExtent = btScalar(0.001);

void Widen(btVector3& min, btVector3& max) {
    for (int axis = 0; axis < 3; ++axis)
        if (max[axis] - min[axis] < kLeastExtent) {
            max[axis] = max[axis] + kLeastHalfExtent;
            min[axis] = min[axis] - kLeastHalfExtent;
        }
}

}  // namespace

MeshTree::MeshTree(const btScalar* coordinates, const int* indices, int triangleCount, const btVector3& boxMin,
                   const btVector3& boxMax) {
    m_useQuantization = true;
    setQuantizationValues(boxMin, boxMax);
    if (triangleCount <= 0) return;
    // An inner node starts as the empty box (the tree's max as its min and the reverse) and grows.
    quantize(_emptyMin, m_bvhAabbMax, 0);
    quantize(_emptyMax, m_bvhAabbMin, 1);
    _leaves.reserve(static_cast<size_t>(triangleCount));
    for (int i = 0; i < triangleCount; ++i) _leaves.push_back(MakeLeaf(coordinates, indices + 3 * i, i));
    m_quantizedContiguousNodes.resize(2 * triangleCount);
    m_curNodeIndex = 0;
    BuildNode(0, triangleCount);
    // A tree smaller than one subtree gets a header for the whole tree. (Not `expand()`: that
    // copies a default header whose fields Bullet leaves unset, which GCC rejects at -O2.)
    if (m_SubtreeHeaders.size() == 0) {
        btBvhSubtreeInfo& subtree = m_SubtreeHeaders.expandNonInitializing();
        const btQuantizedBvhNode& root = m_quantizedContiguousNodes[0];
        subtree.setAabbFromQuantizeNode(root);
        subtree.m_rootNodeIndex = 0;
        subtree.m_subtreeSize = root.isLeafNode() ? 1 : root.getEscapeIndex();
    }
    m_subtreeHeaderCount = m_SubtreeHeaders.size();
    _leaves = {};
}

MeshTree::Leaf MeshTree::MakeLeaf(const btScalar* coordinates, const int* triangle, int index) const {
    btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 max(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (int corner = 0; corner < 3; ++corner) {
        const btScalar* v = coordinates + static_cast<size_t>(triangle[corner]) * 3;
        btVector3 point(v[0], v[1], v[2]);
        min.setMin(point);
        max.setMax(point);
    }
    Widen(min, max);
    Leaf leaf;
    quantize(leaf.node.m_quantizedAabbMin, min, 0);
    quantize(leaf.node.m_quantizedAabbMax, max, 1);
    leaf.node.m_escapeIndexOrTriangleIndex = index;  // in the collider's only sub-mesh
    // What Bullet's build reads back from the quantized box.
    btVector3 low = unQuantize(leaf.node.m_quantizedAabbMin);
    btVector3 high = unQuantize(leaf.node.m_quantizedAabbMax);
    btVector3 centre = btScalar(0.5) * (high + low);
    for (int axis = 0; axis < 3; ++axis) leaf.centre[axis] = centre[axis];
    quantize(leaf.mergeMin, low, 0);
    quantize(leaf.mergeMax, high, 1);
    return leaf;
}

void MeshTree::BuildNode(int start, int end) {
    const int index = m_curNodeIndex;
    if (end - start == 1) {
        m_quantizedContiguousNodes[m_curNodeIndex++] = _leaves[start].node;
        return;
    }
    btScalar splitValue;
    const int axis = SplitAxis(start, end, splitValue, m_quantizedContiguousNodes[index]);
    const int split = Partition(start, end, axis, splitValue);
    ++m_curNodeIndex;
    const int left = m_curNodeIndex;
    BuildNode(start, split);
    const int right = m_curNodeIndex;
    BuildNode(split, end);
    const int escape = m_curNodeIndex - index;
    if (escape * static_cast<int>(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES)
        updateSubtreeHeaders(left, right);
    setInternalNodeEscapeIndex(index, escape);
}

int MeshTree::SplitAxis(int start, int end, btScalar& splitValue, btQuantizedBvhNode& node) const {
    const int count = end - start;
    btVector3 mean(0, 0, 0);
    std::copy(_emptyMin, _emptyMin + 3, node.m_quantizedAabbMin);
    std::copy(_emptyMax, _emptyMax + 3, node.m_quantizedAabbMax);
    for (int i = start; i < end; ++i) {
        const Leaf& leaf = _leaves[i];
        mean += btVector3(leaf.centre[0], leaf.centre[1], leaf.centre[2]);
        for (int axis = 0; axis < 3; ++axis) {
            node.m_quantizedAabbMin[axis] = std::min(node.m_quantizedAabbMin[axis], leaf.mergeMin[axis]);
            node.m_quantizedAabbMax[axis] = std::max(node.m_quantizedAabbMax[axis], leaf.mergeMax[axis]);
        }
    }
    mean *= btScalar(1) / static_cast<btScalar>(count);
    btVector3 variance(0, 0, 0);
    for (int i = start; i < end; ++i) {
        const Leaf& leaf = _leaves[i];
        btVector3 difference = btVector3(leaf.centre[0], leaf.centre[1], leaf.centre[2]) - mean;
        variance += difference * difference;
    }
    variance *= btScalar(1) / (static_cast<btScalar>(count) - 1);
    const int axis = variance.maxAxis();
    splitValue = mean[axis];
    return axis;
}

// Centres above the mean first; a split that leaves less than a third on one side is moved to
// the middle, as Bullet does to keep the tree shallow.
int MeshTree::Partition(int start, int end, int axis, btScalar splitValue) {
    int split = start;
    for (int i = start; i < end; ++i)
        if (_leaves[i].centre[axis] > splitValue) std::swap(_leaves[i], _leaves[split++]);
    const int count = end - start;
    const int balanced = count / 3;
    if (split <= start + balanced || split >= end - 1 - balanced) split = start + count / 2;
    return split;
}

}  // namespace Engine
