#pragma once
// A triangle mesh: vertex positions with optional normals, texture coordinates and colours, and
// one or more sub-meshes (index lists), each drawn with its own material. Meshes are data assets,
// shared by reference between renderers; the GPU backend uploads a mesh the first time it is
// drawn and again after every edit.
//
// Front faces are clockwise seen from outside (left-handed axes): for a triangle a, b, c the
// outward normal is cross(b - a, c - a).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/render/detail/GpuResource.h"

namespace Engine {

class Mesh;

// A coarser stand-in of a mesh, drawn while the mesh's projected size is below `below` (see
// Mesh::ForProjectedSize).
struct MeshLod {
    std::shared_ptr<const Mesh> mesh;
    float below = 0;
};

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

    // Level of detail: coarser copies with the same sub-meshes, finest first (`below` falling).
    // The draw list draws the coarsest whose `below` is above the projected size: the radius of
    // the world box (half its diagonal) times the projection's focal length (1 / tan of half the
    // vertical field of view) over the distance along the view, about the share of half the
    // screen's height it covers. Copies of a mesh share its stand-ins.
    void SetLods(std::vector<MeshLod> lods);
    const std::vector<MeshLod>& Lods() const { return _lods; }
    const Mesh& ForProjectedSize(float size) const;

    // Scene data makes meshes from the procedural shapes by name: {"type": "Mesh",
    // "primitive": "Sphere"} (Cube, Sphere, Cylinder, Capsule, Cone, Torus, Plane, Quad).
    std::string primitive;
    // Builds `primitive` with its stand-ins (the asset's loaded hook); throws InvalidOperationError for an unknown name.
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
    std::vector<MeshLod> _lods;
};

}  // namespace Engine
