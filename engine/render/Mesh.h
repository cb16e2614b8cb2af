#pragma once
// A triangle mesh: vertex positions with optional normals, texture coordinates and colours, and
// one or more sub-meshes (index lists), each drawn with its own material. Meshes are data assets,
// shared by reference between renderers; the GPU backend uploads a mesh the first time it is
// drawn and again after every edit.
//
// Front faces are clockwise seen from outside (left-handed axes): for a triangle a, b, c the
// outward normal is cross(b - a, c - a).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/render/detail/GpuResource.h"

namespace Engine {

class Mesh : public Asset, public GpuResource {
public:
    Mesh() = default;

    // Replacing the vertices keeps the other channels only when they still match in length.
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);
    // Indices into the vertices, three per triangle. Throws IndexError for an index outside the
    // vertices or a count that is not a multiple of three; adds sub-meshes up to `subMesh`.
    void SetTriangles(std::vector<uint32_t> indices, int subMesh = 0);
    void Clear();

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& UVs() const { return _uv; }
    const std::vector<Color>& Colors() const { return _colors; }
    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    // Checked: throws IndexError outside [0, SubMeshCount()).
    const std::vector<uint32_t>& Triangles(int subMesh = 0) const;
    size_t IndexCount() const;

    // Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
    void RecalculateNormals();
    // Kept up to date by SetVertices.
    const Bounds& LocalBounds() const { return _bounds; }

    // Scene data makes meshes from the procedural shapes by name: {"type": "Mesh",
    // "primitive": "Sphere"} (Cube, Sphere, Cylinder, Capsule, Cone, Torus, Plane, Quad).
    std::string primitive;
    // Builds `primitive` (the asset's loaded hook); throws InvalidOperationError for an unknown name.
    void BuildPrimitive();

    template <class V>
    void Reflect(V& v) {
        v.Field("primitive", primitive);
    }

private:
    void RecalculateBounds();

    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<std::vector<uint32_t>> _subMeshes;
    Bounds _bounds;
};

}  // namespace Engine
