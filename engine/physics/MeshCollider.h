#pragma once
// A static triangle mesh: `vertices` in local space and `triangles`, three vertex indices per
// triangle (either winding; both faces collide). It is static or moves with a kinematic body;
// it cannot be part of a dynamic one. A mesh without triangles collides with nothing.
// The shape copies the mesh, scaled, and builds a bounding-volume tree over it: changing the
// mesh or the scale rebuilds both.
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

class MeshCollider final : public Script<MeshCollider, Collider> {
public:
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<int>& Triangles() const { return _triangles; }
    // Throws InvalidOperationError (and keeps the mesh it had) unless there are three indices
    // per triangle, each naming a vertex.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v.Field("vertices", _vertices);
        v.Field("triangles", _triangles);
    }

protected:
    void Validate() const override;
    bool IsConvex() const override { return false; }
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
};

}  // namespace Engine
