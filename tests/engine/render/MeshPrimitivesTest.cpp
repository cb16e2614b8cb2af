// Procedural meshes and mesh edits: every primitive faces outwards with unit normals and the
// documented size, and edits that would leave a mesh inconsistent are refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Errors.h"
#include "engine/render/Primitives.h"

using namespace Engine;

namespace {

// One shape with its builder, its expected box and a function that gives a point behind the
// surface near p. Comparing directions with that point turns "faces outwards" into the sign of a
// dot product.
struct PrimitiveCase {
    std::string name;
    std::function<Mesh()> build;
    Bounds bounds;
    // The point the surface faces away from, for a vertex at p (the centre, the axis, the ring).
    std::function<Vector3(const Vector3&)> inside;
};

Vector3 Origin(const Vector3&) { return Vector3(0); }

// Convex shapes can use one interior point. The capsule uses the nearest point of its axis
// segment, so (0, 1, 0) gives (0, 0.5, 0). The torus uses its ring, so (0.5, 0, 0) gives (0.4, 0,
// 0); its centre would lie on the wrong side of the inner wall. The plane and the quad have no
// inside, so their point is one unit below or one unit along +Z, which demands that they face +Y
// and -Z.
std::vector<PrimitiveCase> Cases() {
    return {
        {"Cube", [] { return Primitives::Cube(); }, {Vector3(-0.5f), Vector3(0.5f)}, Origin},
        {"Sphere", [] { return Primitives::Sphere(); }, {Vector3(-0.5f), Vector3(0.5f)}, Origin},
        {"Cylinder", [] { return Primitives::Cylinder(); }, {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}, Origin},
        {"Capsule",
         [] { return Primitives::Capsule(); },
         {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
         [](const Vector3& p) { return Vector3(0, std::clamp(p.y, -0.5f, 0.5f), 0); }},
        {"Cone",
         [] { return Primitives::Cone(); },
         {Vector3(-0.5f), Vector3(0.5f)},
         [](const Vector3&) { return Vector3(0, -0.2f, 0); }},
        {"Torus",
         [] { return Primitives::Torus(0.4f, 0.1f); },
         {{-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}},
         [](const Vector3& p) { return Math::Normalize(Vector3(p.x, 0, p.z)) * 0.4f; }},
        {"Plane",
         [] { return Primitives::Plane(); },
         {{-5, 0, -5}, {5, 0, 5}},
         [](const Vector3& p) { return p - Vector3(0, 1, 0); }},
        {"Quad",
         [] { return Primitives::Quad(); },
         {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
         [](const Vector3& p) { return p + Vector3(0, 0, 1); }},
    };
}

// Components are compared with a small tolerance because the round shapes come out of
// floating-point arithmetic; `what` names the failing check.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

}  // namespace

TEST(Primitives, EveryShapeHasItsSizeUnitNormalsAndOutwardFrontFaces) {
    for (const PrimitiveCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Mesh mesh = c.build();
        const auto& v = mesh.Vertices();
        ASSERT_FALSE(v.empty());
        // Normals and texture coordinates must match the vertices one to one. The loop below
        // indexes the normals by vertex number, so a mismatch has to end the test here.
        ASSERT_EQ(mesh.Normals().size(), v.size());
        ASSERT_EQ(mesh.UVs().size(), v.size());
        ExpectNear(mesh.LocalBounds().min, c.bounds.min, "bounds min");
        ExpectNear(mesh.LocalBounds().max, c.bounds.max, "bounds max");

        for (size_t i = 0; i < v.size(); ++i) {
            const Vector3& n = mesh.Normals()[i];
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << "vertex " << i;
            // Only the sign counts: a smoothed normal may lean away from the direction to the
            // inside point, as long as it stays within 90 degrees of the outward one.
            ASSERT_GT(glm::dot(n, v[i] - c.inside(v[i])), 0.0f) << "normal of vertex " << i << " points inwards";
        }
        const auto& t = mesh.Triangles();
        ASSERT_FALSE(t.empty());
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 a = v[t[i]], b = v[t[i + 1]], cc = v[t[i + 2]];
            // Front faces are clockwise to the viewer in left-handed axes, and for that winding
            // this cross product points out of the front. Its length is twice the triangle's area,
            // so zero means a degenerate triangle.
            Vector3 face = glm::cross(b - a, cc - a);
            Vector3 centroid = (a + b + cc) / 3.0f;
            ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
            // The inside point is looked up again for the centroid, since on the capsule and the
            // torus it changes along the surface.
            ASSERT_GT(glm::dot(face, centroid - c.inside(centroid)), 0.0f) << "triangle " << i / 3 << " faces inwards";
        }
    }
}

TEST(Primitives, QuadTextureCoordinatesRunAlongXAndY) {
    Mesh quad = Primitives::Quad();
    for (size_t i = 0; i < quad.Vertices().size(); ++i) {
        // The quad spans -0.5 to 0.5, so adding 0.5 maps its left and bottom edges to 0 and its
        // right and top edges to 1.
        EXPECT_FLOAT_EQ(quad.UVs()[i].x, quad.Vertices()[i].x + 0.5f);
        EXPECT_FLOAT_EQ(quad.UVs()[i].y, quad.Vertices()[i].y + 0.5f);
    }
}

TEST(Mesh, RefusesTrianglesThatDoNotFitTheVertices) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // With three vertices the highest valid index is 2. The next calls break the other rules:
    // indices come in threes, a submesh number is not negative, and there is one normal per
    // vertex.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), IndexError);
    EXPECT_THROW(mesh.SetTriangles({0, 1}), IndexError);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 2}, -1), IndexError);
    EXPECT_THROW(mesh.SetNormals({{0, 0, 1}}), IndexError);
    // A refused edit leaves no trace, not even an empty submesh, so asking for submesh 0 throws as
    // well.
    EXPECT_EQ(mesh.SubMeshCount(), 0);
    EXPECT_THROW(mesh.Triangles(0), IndexError);
}

TEST(Mesh, EditsBumpTheVersionAndShrinkingDropsTrianglesThatNoLongerFit) {
    Mesh mesh = Primitives::Quad();
    uint64_t version = mesh.Version();
    // Writing submesh 1 of a quad that has only submesh 0 extends the mesh to two submeshes.
    mesh.SetTriangles({0, 1, 2}, 1);
    EXPECT_GT(mesh.Version(), version);
    EXPECT_EQ(mesh.SubMeshCount(), 2);

    // Going from four vertices to three makes index 3 invalid. A submesh that used it is emptied
    // as a whole, while submesh 1, which uses 0 to 2, is kept. The submesh numbers do not shift.
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    EXPECT_TRUE(mesh.Normals().empty()) << "four normals cannot describe three vertices";
    EXPECT_EQ(mesh.Triangles(1), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(mesh.Triangles(0).empty()) << "the quad's second triangle used vertex 3";
    ExpectNear(mesh.LocalBounds().max, {1, 1, 0}, "bounds follow the vertices");
}

TEST(Mesh, RecalculatedNormalsFollowTheFrontFace) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 5}, {0, 1, 5}, {1, 0, 5}});  // clockwise seen from a camera at the origin
    mesh.SetTriangles({0, 1, 2});
    // The edges from the first vertex are (0, 1, 0) and (1, 0, 0), and their cross product is (0,
    // 0, -1), which points back to the origin.
    mesh.RecalculateNormals();
    for (const Vector3& n : mesh.Normals()) ExpectNear(n, {0, 0, -1}, "normal towards the viewer");
}
