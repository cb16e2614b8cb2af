// A mesh collider's tree is the one Bullet's own build makes: every node, bound, escape index and
// subtree header the same, for meshes that take each path of the build (one triangle, flat
// triangles that get widened, several subtrees, centres that all fall on one side of the mean).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/physics/detail/MeshTree.h"

namespace Engine::Testing {
namespace {

// Bullet keeps these protected; a member pointer named through a derived class reads them on
// any tree.
struct TreeParts : btQuantizedBvh {
    // The pointer is named through TreeParts, which may access the protected member, but its type
    // belongs to btQuantizedBvh. That is why it can be applied to a plain btOptimizedBvh as well
    // as to a MeshTree.
    static constexpr btVector3 btQuantizedBvh::*kMin = &TreeParts::m_bvhAabbMin;
    static constexpr btVector3 btQuantizedBvh::*kMax = &TreeParts::m_bvhAabbMax;
    static constexpr btVector3 btQuantizedBvh::*kQuantization = &TreeParts::m_bvhQuantization;
    static constexpr int btQuantizedBvh::*kNodeCount = &TreeParts::m_curNodeIndex;
    static constexpr int btQuantizedBvh::*kHeaderCount = &TreeParts::m_subtreeHeaderCount;
};

// Flat arrays in the layout Bullet reads: three numbers a vertex, three vertex indices a triangle.
// Indices are not checked against the vertices.
struct Mesh {
    std::vector<btScalar> coordinates;
    std::vector<int> indices;

    int Triangles() const { return static_cast<int>(indices.size() / 3); }
    // Returns the new vertex's index, ready for Triangle: after the third call nine numbers are
    // stored, and 9 / 3 - 1 = 2.
    int Add(btScalar x, btScalar y, btScalar z) {
        coordinates.insert(coordinates.end(), {x, y, z});
        return static_cast<int>(coordinates.size() / 3) - 1;
    }
    void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
};

Mesh OneTriangle() {
    Mesh mesh;
    // The order in which the three Add calls run is unspecified, so vertices may be stored in
    // another order. Each index still names its own corner, and both builds read the same arrays.
    mesh.Triangle(mesh.Add(0, 0, 0), mesh.Add(1, 0, 0), mesh.Add(0, 0, 1));
    return mesh;
}

// A flat road of quads, `length` long and `across` wide: boxes without height, many equal centres
// across.
Mesh FlatStrip(int length, int across) {
    Mesh mesh;
    for (int z = 0; z <= length; ++z)
        for (int x = 0; x <= across; ++x) mesh.Add(static_cast<btScalar>(x) * 0.5f, 0, static_cast<btScalar>(z));
    // Must match the loop above, which adds whole rows of across + 1 vertices: with across = 2,
    // at(1, 2) is 2 * 3 + 1 = 7.
    auto at = [across](int x, int z) { return z * (across + 1) + x; };
    for (int z = 0; z < length; ++z)
        for (int x = 0; x < across; ++x) {
            // Both triangles of a quad share its diagonal, so each one's box is the whole quad and
            // their centres coincide. A strip has 2 * length * across triangles: 12 for 3 by 2,
            // 4800 for 400 by 6.
            mesh.Triangle(at(x, z), at(x + 1, z), at(x + 1, z + 1));
            mesh.Triangle(at(x, z), at(x + 1, z + 1), at(x, z + 1));
        }
    return mesh;
}

Mesh RandomSoup(int triangles, unsigned seed) {
    // A fixed seed repeats the same mesh on every run of one build. Another standard library may
    // give other numbers, which does no harm as no expected value depends on them.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-40, 40), offset(-1.5f, 1.5f);
    Mesh mesh;
    for (int i = 0; i < triangles; ++i) {
        btScalar x = coordinate(random), y = coordinate(random) * 0.1f, z = coordinate(random);
        int a = mesh.Add(x, y, z);
        int b = mesh.Add(x + offset(random), y + offset(random), z + offset(random));
        int c = mesh.Add(x + offset(random), y, z + offset(random));
        mesh.Triangle(a, b, c);
    }
    return mesh;
}

// Most triangles at one point and a few far off: the mean splits off too few, and the build
// falls back to the middle of the range.
Mesh Lopsided() {
    Mesh mesh;
    // Nothing is shared between triangles, so these are 300 equal boxes. With the five far ones
    // the mean lies near 1.7 in x and z, which parts 300 centres from 5.
    for (int i = 0; i < 300; ++i) mesh.Triangle(mesh.Add(0, 0, 0), mesh.Add(0.01f, 0, 0), mesh.Add(0, 0.01f, 0.01f));
    for (int i = 0; i < 5; ++i) {
        btScalar far = 100 + static_cast<btScalar>(i);
        mesh.Triangle(mesh.Add(far, 0, far), mesh.Add(far + 1, 0, far), mesh.Add(far, 1, far));
    }
    return mesh;
}

void ExpectSameVector(const btVector3& a, const btVector3& b, const char* what) {
    // Exact equality, not a tolerance: both trees must come from the same arithmetic. The fourth
    // component of btVector3 is left out.
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(a[axis], b[axis]) << what << ", axis " << axis;
}

void ExpectSameTree(const btQuantizedBvh& expected, const btQuantizedBvh& actual) {
    // The box and quantization come first because the nodes' integer bounds are computed from
    // them.
    ExpectSameVector(expected.*TreeParts::kMin, actual.*TreeParts::kMin, "tree box min");
    ExpectSameVector(expected.*TreeParts::kMax, actual.*TreeParts::kMax, "tree box max");
    ExpectSameVector(expected.*TreeParts::kQuantization, actual.*TreeParts::kQuantization, "quantization");
    ASSERT_EQ(expected.*TreeParts::kNodeCount, actual.*TreeParts::kNodeCount);
    // Bullet's getters are not const. The casts only serve to read.
    auto& want = const_cast<btQuantizedBvh&>(expected).getQuantizedNodeArray();
    auto& got = const_cast<btQuantizedBvh&>(actual).getQuantizedNodeArray();
    ASSERT_EQ(want.size(), got.size());
    // Goes by the node count, not the array size: Bullet sizes the array to twice the triangles,
    // one more than the tree uses.
    for (int i = 0; i < expected.*TreeParts::kNodeCount; ++i) {
        const btQuantizedBvhNode& a = want[i];
        const btQuantizedBvhNode& b = got[i];
        // One field serves both kinds of node: a leaf holds its triangle, an inner node its
        // negated escape index.
        ASSERT_EQ(a.m_escapeIndexOrTriangleIndex, b.m_escapeIndexOrTriangleIndex) << "node " << i;
        ASSERT_EQ(0, std::memcmp(a.m_quantizedAabbMin, b.m_quantizedAabbMin, sizeof a.m_quantizedAabbMin))
            << "node " << i;
        ASSERT_EQ(0, std::memcmp(a.m_quantizedAabbMax, b.m_quantizedAabbMax, sizeof a.m_quantizedAabbMax))
            << "node " << i;
    }
    ASSERT_EQ(expected.*TreeParts::kHeaderCount, actual.*TreeParts::kHeaderCount);
    auto& wantHeaders = const_cast<btQuantizedBvh&>(expected).getSubtreeInfoArray();
    auto& gotHeaders = const_cast<btQuantizedBvh&>(actual).getSubtreeInfoArray();
    ASSERT_EQ(wantHeaders.size(), gotHeaders.size());
    for (int i = 0; i < wantHeaders.size(); ++i) {
        // Headers are compared field by field, since the struct also has padding that need not
        // match.
        EXPECT_EQ(wantHeaders[i].m_rootNodeIndex, gotHeaders[i].m_rootNodeIndex) << "subtree " << i;
        EXPECT_EQ(wantHeaders[i].m_subtreeSize, gotHeaders[i].m_subtreeSize) << "subtree " << i;
        EXPECT_EQ(0, std::memcmp(wantHeaders[i].m_quantizedAabbMin, gotHeaders[i].m_quantizedAabbMin,
                                 sizeof wantHeaders[i].m_quantizedAabbMin))
            << "subtree " << i;
        EXPECT_EQ(0, std::memcmp(wantHeaders[i].m_quantizedAabbMax, gotHeaders[i].m_quantizedAabbMax,
                                 sizeof wantHeaders[i].m_quantizedAabbMax))
            << "subtree " << i;
    }
}

TEST(MeshTreeTest, IsTheTreeBulletBuilds) {
    struct Case {
        const char* what;
        Mesh mesh;
        // A lower bound that shows the mesh is big enough to reach the path with several subtrees.
        int leastSubtrees;
    };
    const Case cases[] = {
        {"one triangle", OneTriangle(), 1},
        {"a short flat strip", FlatStrip(3, 2), 1},
        {"a long flat road", FlatStrip(400, 6), 8},
        {"a random soup", RandomSoup(3000, 7), 8},
        {"another soup, odd count", RandomSoup(1001, 11), 4},
        {"lopsided centres", Lopsided(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bullet's array takes non-const pointers and keeps them without copying, so this copy
        // must outlive it.
        Mesh mesh = c.mesh;
        btTriangleIndexVertexArray array(c.mesh.Triangles(), mesh.indices.data(), 3 * sizeof(int),
                                         static_cast<int>(mesh.coordinates.size() / 3), mesh.coordinates.data(),
                                         3 * sizeof(btScalar));
        btVector3 min, max;
        // Both builds get this same box, so their quantization starts from equal input.
        array.calculateAabbBruteForce(min, max);
        btOptimizedBvh bullet;
        bullet.build(&array, true, min, max);
        MeshTree ours(mesh.coordinates.data(), mesh.indices.data(), c.mesh.Triangles(), min, max);
        // A binary tree with one triangle a leaf has n - 1 inner nodes: 3000 triangles give 5999
        // nodes, one gives a single leaf.
        EXPECT_EQ(2 * c.mesh.Triangles() - 1, ours.NodeCount());
        EXPECT_GE(ours.getSubtreeInfoArray().size(), c.leastSubtrees);
        ExpectSameTree(bullet, ours);
    }
}

}  // namespace
}  // namespace Engine::Testing
