#include "engine/physics/MeshCollider.h"

#include "engine/core/Errors.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/MeshTree.h"

namespace Engine {

namespace {

void CheckMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    if (triangles.size() % 3 != 0)
        throw InvalidOperationError("MeshCollider has " + std::to_string(triangles.size()) +
                                    " triangle indices, not a multiple of 3");
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
            throw InvalidOperationError("MeshCollider triangle index " + std::to_string(i) + " is " +
                                        std::to_string(triangles[i]) + ", outside the " +
                                        std::to_string(vertices.size()) + " vertices");
}

// The scaled copy of the mesh that Bullet reads and the tree over it, kept alive with the shape
// that reads them.
struct MeshCopy {
    MeshCopy(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, const Vector3& scale)
        : indices(triangles) {
        coordinates.reserve(vertices.size() * 3);
        for (const Vector3& vertex : vertices)
            for (int axis = 0; axis < 3; ++axis) coordinates.push_back(vertex[axis] * scale[axis]);
        array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(vertices.size()), coordinates.data(), static_cast<int>(3 * sizeof(btScalar)));
        SetBox();
        btVector3 min, max;
        array->getPremadeAabb(&min, &max);
        tree = std::make_unique<MeshTree>(coordinates.data(), indices.data(), static_cast<int>(indices.size() / 3), min,
                                          max);
    }
    // The box of the vertices that triangles use: what Bullet would find with six passes over
    // every triangle (one per direction), found in one.
    void SetBox() {
        btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 max = -min;
        for (int index : indices) {
            const btScalar* v = &coordinates[static_cast<size_t>(index) * 3];
            btVector3 point(v[0], v[1], v[2]);
            min.setMin(point);
            max.setMax(point);
        }
        array->setPremadeAabb(min, max);
    }
    std::vector<btScalar> coordinates;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<MeshTree> tree;
};

// Bullet's triangle-mesh shape over the copy, given the tree that Bullet's own build would make
// (see MeshTree) instead of building it.
class MeshShape final : private MeshCopy, public btBvhTriangleMeshShape {
public:
    MeshShape(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, const Vector3& scale)
        : MeshCopy(vertices, triangles, scale), btBvhTriangleMeshShape(array.get(), true, false) {
        setOptimizedBvh(tree.get());
    }
};

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    CheckMesh(vertices, triangles);
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::Validate() const { CheckMesh(_vertices, _triangles); }

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vector3& scale) const {
    if (_triangles.empty()) return nullptr;
    return std::make_unique<MeshShape>(_vertices, _triangles, scale);
}

}  // namespace Engine
