/*
 * Holds a mesh's vertex channels and index lists and keeps them consistent with each other.
 * Vertices come first: the channel and triangle setters check their input against the current
 * vertex count and throw before changing anything. Replacing the vertices drops whatever no longer
 * fits. Edits to the arrays end in Changed(), since the GPU copy has to be uploaded again.
 */
#include "engine/render/Mesh.h"

#include "engine/render/Primitives.h"

#include <string>

#include "engine/core/Errors.h"

namespace Engine {

template <class T>
static void KeepIfMatching(std::vector<T>& channel, size_t count) {
    if (channel.size() != count) channel.clear();
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    KeepIfMatching(_normals, _vertices.size());
    KeepIfMatching(_uv, _vertices.size());
    KeepIfMatching(_colors, _vertices.size());
    // A sub-mesh with an index past the new end is emptied but keeps its slot, so the later ones
    // keep their numbers and materials. Going from 8 vertices to 4, a list using index 5 is
    // emptied and one using 0 to 3 stays.
    for (auto& indices : _subMeshes)
        for (uint32_t i : indices)
            if (i >= _vertices.size()) {
                indices.clear();
                // Clearing invalidates the iterators of the inner loop, so it has to end here.
                break;
            }
    RecalculateBounds();
    Changed();
}

// An empty channel passes, which is how a caller removes one.
template <class T>
static void CheckChannel(const std::vector<T>& channel, size_t count, const char* what) {
    if (!channel.empty() && channel.size() != count)
        throw IndexError(std::string(what) + ": " + std::to_string(channel.size()) + " values for " +
                         std::to_string(count) + " vertices");
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    CheckChannel(normals, _vertices.size(), "normals");
    _normals = std::move(normals);
    Changed();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    CheckChannel(uv, _vertices.size(), "uv");
    _uv = std::move(uv);
    Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
    CheckChannel(colors, _vertices.size(), "colors");
    _colors = std::move(colors);
    Changed();
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh) {
    // Only a negative number is an error here; one past the end adds sub-meshes below.
    if (subMesh < 0) CheckIndex(subMesh, SubMeshCount(), "sub-mesh");
    if (indices.size() % 3 != 0)
        throw IndexError("triangle list of " + std::to_string(indices.size()) + " indices is not a multiple of 3");
    const size_t vertices = _vertices.size();
    for (uint32_t i : indices)
        if (i >= vertices) CheckIndex(i, static_cast<long long>(vertices), "vertex index");  // throws
    // Grows only after every check has passed. Setting sub-mesh 2 on a mesh with one resizes to 3
    // and leaves number 1 empty.
    if (subMesh >= SubMeshCount()) _subMeshes.resize(static_cast<size_t>(subMesh) + 1);
    _subMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
    Changed();
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _subMeshes.clear();
    _bounds = {};
    Changed();
}

const std::vector<uint32_t>& Mesh::Triangles(int subMesh) const {
    CheckIndex(subMesh, SubMeshCount(), "sub-mesh");
    return _subMeshes[static_cast<size_t>(subMesh)];
}

size_t Mesh::IndexCount() const {
    size_t n = 0;
    for (auto& indices : _subMeshes) n += indices.size();
    return n;
}

// Corners are joined by index alone: vertices at the same position but with different indices keep
// separate normals, so hard edges stay hard.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_vertices.size(), Vector3(0));
    for (auto& indices : _subMeshes)
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
            Vector3 n = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);  // length ~ area
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (auto& n : normals) n = Math::Normalize(n);
    _normals = std::move(normals);
    Changed();
}

void Mesh::SetLods(std::vector<MeshLod> lods) { _lods = std::move(lods); }

const Mesh& Mesh::ForProjectedSize(float size) const {
    const Mesh* chosen = this;
    // The last match wins, so the list must run with `below` falling. With limits 0.3 and 0.1,
    // size 0.2 picks the first and 0.05 the second; 0.3 itself keeps this mesh.
    for (const MeshLod& lod : _lods)
        if (size < lod.below && lod.mesh) chosen = lod.mesh.get();
    return *chosen;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starts from a real vertex, so the box does not take in the origin by accident.
    _bounds = {_vertices[0], _vertices[0]};
    for (auto& v : _vertices) _bounds.Encapsulate(v);
}

void Mesh::BuildPrimitive() {
    using Make = Mesh (*)();
    static const std::pair<const char*, Make> shapes[] = {
        {"Cube", [] { return Primitives::Cube(); }},         {"Sphere", [] { return Primitives::Sphere(); }},
        {"Cylinder", [] { return Primitives::Cylinder(); }}, {"Capsule", [] { return Primitives::Capsule(); }},
        {"Cone", [] { return Primitives::Cone(); }},         {"Torus", [] { return Primitives::Torus(); }},
        {"Plane", [] { return Primitives::Plane(); }},       {"Quad", [] { return Primitives::Quad(); }},
    };
    for (auto& [name, make] : shapes)
        if (primitive == name) {
            Mesh built = make();
            // Must precede the other setters, which check against its count.
            SetVertices(built.Vertices());
            SetNormals(built.Normals());
            SetUVs(built.UVs());
            for (int i = 0; i < built.SubMeshCount(); ++i) SetTriangles(built.Triangles(i), i);
            SetLods(Primitives::Lods(primitive));
            return;
        }
    throw InvalidOperationError("unknown primitive mesh '" + primitive +
                                "' (known: Cube, Sphere, Cylinder, Capsule, Cone, Torus, Plane, Quad)");
}

}  // namespace Engine
