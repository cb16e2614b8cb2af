#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// One point of a profile turned around the y axis: distance from the axis, height, the normal
// in the (radial, y) plane, and the v texture coordinate.
struct ProfilePoint {
    float radius, y;
    float normalRadial, normalY;
    float v;
};

class MeshBuilder {
public:
    uint32_t AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        _vertices.push_back(p);
        _normals.push_back(Math::Normalize(n));
        _uv.push_back(uv);
        return static_cast<uint32_t>(_vertices.size() - 1);
    }

    // Keeps the front face outwards, where the vertex normals point; drops degenerate triangles
    // (the poles of a turned profile).
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 face = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        if (glm::length(face) < 1e-9f) return;
        if (glm::dot(face, _normals[a] + _normals[b] + _normals[c]) < 0) std::swap(b, c);
        _indices.insert(_indices.end(), {a, b, c});
    }

    // A grid of (columns + 1) x (rows + 1) vertices made by `vertex(column, row)`.
    template <class F>
    void AddGrid(int columns, int rows, F&& vertex) {
        uint32_t first = static_cast<uint32_t>(_vertices.size());
        for (int row = 0; row <= rows; ++row)
            for (int column = 0; column <= columns; ++column) vertex(column, row);
        uint32_t stride = static_cast<uint32_t>(columns) + 1;
        for (uint32_t row = 0; row < static_cast<uint32_t>(rows); ++row)
            for (uint32_t column = 0; column < static_cast<uint32_t>(columns); ++column) {
                uint32_t i = first + row * stride + column;
                AddTriangle(i, i + stride, i + 1);
                AddTriangle(i + 1, i + stride, i + stride + 1);
            }
    }

    // Turns `profile` (a strip with one smooth normal per point) around the y axis.
    void AddLathe(const std::vector<ProfilePoint>& profile, int segments) {
        AddGrid(segments, static_cast<int>(profile.size()) - 1, [&](int column, int row) {
            const ProfilePoint& p = profile[static_cast<size_t>(row)];
            float u = static_cast<float>(column) / static_cast<float>(segments);
            float c = std::cos(u * kTau), s = std::sin(u * kTau);
            AddVertex({p.radius * c, p.y, p.radius * s}, {p.normalRadial * c, p.normalY, p.normalRadial * s}, {u, p.v});
        });
    }

    // A flat disc at height y facing up (+1) or down (-1).
    void AddCap(float radius, float y, float facing, int segments) {
        AddLathe({{0, y, 0, facing, 0.5f}, {radius, y, 0, facing, 0.5f}}, segments);
    }

    // A rectangle centred at `center`, spanned by the half sizes `right` and `up`.
    void AddQuad(const Vector3& center, const Vector3& normal, const Vector3& right, const Vector3& up) {
        uint32_t a = AddVertex(center - right - up, normal, {0, 0});
        uint32_t b = AddVertex(center + right - up, normal, {1, 0});
        uint32_t c = AddVertex(center + right + up, normal, {1, 1});
        uint32_t d = AddVertex(center - right + up, normal, {0, 1});
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }

    Mesh Build() {
        Mesh mesh;
        mesh.SetVertices(std::move(_vertices));
        mesh.SetNormals(std::move(_normals));
        mesh.SetUVs(std::move(_uv));
        mesh.SetTriangles(std::move(_indices));
        return mesh;
    }

private:
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<uint32_t> _indices;
};

// Half a sphere of `radius` whose equator sits at height `equator`; `direction` +1 is the top half.
std::vector<ProfilePoint> Dome(float radius, float equator, float direction, int rings, float v0, float v1) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings);  // 0 at the pole, 1 at the equator
        float angle = t * kPi / 2;
        float r = std::sin(angle), y = std::cos(angle) * direction;
        profile.push_back({radius * r, equator + radius * y, r, y, Math::Lerp(v0, v1, t)});
    }
    return profile;
}

}  // namespace

Mesh Primitives::Cube() {
    MeshBuilder b;
    const Vector3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
    b.AddQuad(z, z, -x, y);   // front (+z)
    b.AddQuad(-z, -z, x, y);  // back
    b.AddQuad(x, x, z, y);
    b.AddQuad(-x, -x, -z, y);
    b.AddQuad(y, y, x, z);
    b.AddQuad(-y, -y, x, -z);
    return b.Build();
}

Mesh Primitives::Sphere(int segments, int rings) {
    MeshBuilder b;
    std::vector<ProfilePoint> profile = Dome(0.5f, 0, 1, std::max(1, rings / 2), 1, 0.5f);
    std::vector<ProfilePoint> bottom = Dome(0.5f, 0, -1, std::max(1, rings / 2), 0, 0.5f);
    profile.insert(profile.end(), bottom.rbegin() + 1, bottom.rend());
    b.AddLathe(profile, segments);
    return b.Build();
}

Mesh Primitives::Cylinder(int segments) {
    MeshBuilder b;
    b.AddLathe({{0.5f, 1, 1, 0, 1}, {0.5f, -1, 1, 0, 0}}, segments);
    b.AddCap(0.5f, 1, 1, segments);
    b.AddCap(0.5f, -1, -1, segments);
    return b.Build();
}

Mesh Primitives::Capsule(int segments, int rings) {
    MeshBuilder b;
    int half = std::max(1, rings / 2);
    std::vector<ProfilePoint> profile = Dome(0.5f, 0.5f, 1, half, 1, 0.75f);
    std::vector<ProfilePoint> bottom = Dome(0.5f, -0.5f, -1, half, 0, 0.25f);
    profile.insert(profile.end(), bottom.rbegin(), bottom.rend());  // the two equators make the cylinder
    b.AddLathe(profile, segments);
    return b.Build();
}

Mesh Primitives::Cone(int segments) {
    MeshBuilder b;
    // The side normal leans up by the slope of the side: (height, radius) normalised.
    const float radius = 0.5f, height = 1;
    float length = std::sqrt(radius * radius + height * height);
    float nr = height / length, ny = radius / length;
    b.AddLathe({{0, 0.5f, nr, ny, 1}, {radius, -0.5f, nr, ny, 0}}, segments);
    b.AddCap(radius, -0.5f, -1, segments);
    return b.Build();
}

Mesh Primitives::Torus(float radius, float tube, int segments, int sides) {
    MeshBuilder b;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= sides; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(sides);
        float c = std::cos(t * kTau), s = std::sin(t * kTau);
        profile.push_back({radius + tube * c, tube * s, c, s, t});
    }
    b.AddLathe(profile, segments);
    return b.Build();
}

Mesh Primitives::Plane(int cells) {
    MeshBuilder b;
    cells = std::max(1, cells);
    b.AddGrid(cells, cells, [&](int column, int row) {
        float u = static_cast<float>(column) / static_cast<float>(cells);
        float v = static_cast<float>(row) / static_cast<float>(cells);
        b.AddVertex({(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, {0, 1, 0}, {u, v});
    });
    return b.Build();
}

Mesh Primitives::Quad() {
    MeshBuilder b;
    b.AddQuad({0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
    return b.Build();
}

namespace {

// Half the height of the screen the stand-ins are chosen for, in pixels.
constexpr float kHalfScreenPixels = 640;

// Below this projected size a circle of `radius` drawn with `sides` straight sides strays from
// the true circle by less than a pixel; `boundsRadius` is the mesh's half box diagonal, the
// radius the projected size is measured with.
float LodLimit(float boundsRadius, float radius, int sides) {
    float stray = 1 - std::cos(kPi / static_cast<float>(sides));
    return boundsRadius / (radius * kHalfScreenPixels * stray);
}

MeshLod Lod(Mesh mesh, float limit) { return {std::make_shared<const Mesh>(std::move(mesh)), limit}; }

float BoundsRadius(const Mesh& mesh) { return glm::length(mesh.LocalBounds().Extents()); }

}  // namespace

std::vector<MeshLod> Primitives::Lods(std::string_view primitive) {
    std::vector<MeshLod> lods;
    for (int sides : {16, 12, 8}) {
        if (primitive == "Sphere") {
            Mesh mesh = Sphere(sides, sides / 2);
            float limit = LodLimit(BoundsRadius(mesh), 0.5f, sides);
            lods.push_back(Lod(std::move(mesh), limit));
        } else if (primitive == "Capsule") {
            Mesh mesh = Capsule(sides, sides / 2);
            float limit = LodLimit(BoundsRadius(mesh), 0.5f, sides);
            lods.push_back(Lod(std::move(mesh), limit));
        } else if (primitive == "Cylinder" || primitive == "Cone") {
            Mesh mesh = primitive == "Cone" ? Cone(sides) : Cylinder(sides);
            float limit = LodLimit(BoundsRadius(mesh), 0.5f, sides);
            lods.push_back(Lod(std::move(mesh), limit));
        } else if (primitive == "Torus") {
            // The ring and the tube each lose sides; the stricter of the two limits counts.
            const float radius = 0.4f, tube = 0.1f;
            int tubeSides = sides / 2;
            Mesh mesh = Torus(radius, tube, sides + sides / 4, tubeSides);
            float bounds = BoundsRadius(mesh);
            float limit =
                std::min(LodLimit(bounds, radius + tube, sides + sides / 4), LodLimit(bounds, tube, tubeSides));
            lods.push_back(Lod(std::move(mesh), limit));
        }
    }
    return lods;
}

}  // namespace Engine
