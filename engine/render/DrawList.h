#pragma once
// The CPU side of drawing one camera's view: gathers the enabled mesh renderers, lines and
// particle systems of a world, drops the meshes outside the view, sorts what is left and merges
// neighbours into batches. No GL here: the GPU backend executes the batches, tests and
// benchmarks read them.
//
// Meshes with stand-ins (Mesh::Lods) are drawn with the one their projected size calls for.
//
// Order: queues ascending. Opaque queues sort by shader, material, mesh (fewest state changes)
// and merge runs with the same material and mesh into one instanced draw. Transparent queues
// sort back to front by distance along the view; only neighbours in that order merge. Lines and
// particles become camera-facing strips and quads in one shared dynamic buffer, drawn with the
// built-in "Line" and "Particle" materials; neighbours in drawing order with the same material
// (particle systems next to each other in depth) merge into one draw.
//
// Costs: one pass over the world's components per Build, plus a sort of the visible items; all
// buffers are kept between frames, so a steady scene allocates nothing.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ContactShadows.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

class Camera;
class GameObject;
class LineRenderer;
class ParticleSystem;
class Renderer;
class ShaderRegistry;
class Sky;
class World;

// The interleaved vertex the GPU backend draws (meshes are converted to it on upload).
struct DrawVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    uint32_t color;  // RGBA, 8 bits each, red in the lowest byte

    static uint32_t Pack(const Color& c);
};

// The per-view values every shader can read (see Shader.h).
struct ViewUniforms {
    Matrix4 viewProjection{1};
    Vector3 cameraPosition{0};
    Vector3 lightDirection{0, 1, 0};
    Vector3 lightColor{0};
    Vector3 ambientSky{0};
    Vector3 ambientGround{0};
    float time = 0;
    // The camera's Sky: haze colour, and start, 1 / length and amount of the haze (amount 0: none).
    Vector3 fogColor{0};
    Vector3 fog{0};

    // Light and ambient from the world's light (Light::Main), or the default ambient.
    void SetLighting(const World& world);
    // Haze from the camera's Sky, none without one.
    void SetFog(const Camera& camera);
    // Position, matrices, light, haze and time for `camera`.
    static ViewUniforms For(const Camera& camera);
};

// One draw: `instanceCount` copies of a mesh's sub-mesh (matrices from `firstInstance` in
// Instances()), or, when `mesh` is null, indices [firstIndex, firstIndex + indexCount) of the
// dynamic buffer.
struct DrawBatch {
    const Shader* shader = nullptr;
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool transparent = false;
};

struct DrawListStats {
    int renderers = 0;  // enabled mesh renderers, lines and particle systems seen
    int culled = 0;     // mesh renderers outside the view
    int items = 0;      // sub-mesh draws, lines and particle systems kept
    int batches = 0;
};

class DrawList {
public:
    explicit DrawList(const ShaderRegistry& shaders);

    void Build(const World& world, const Camera& camera);

    std::span<const DrawBatch> Batches() const { return _batches; }
    const std::vector<Matrix4>& Instances() const { return _instances; }
    const std::vector<DrawVertex>& DynamicVertices() const { return _vertices; }
    // In drawing order: a batch's range is [firstIndex, firstIndex + indexCount).
    const std::vector<uint32_t>& DynamicIndices() const { return _sortedIndices; }
    const ViewUniforms& View() const { return _view; }
    const DrawListStats& Stats() const { return _stats; }

    // The materials lines and particles draw with.
    const Material& LineMaterial() const { return _lineMaterial; }
    const Material& ParticleMaterial() const { return _particleMaterial; }

private:
    struct Item {
        float depth;  // distance along the view
        const Shader* shader;
        const Material* material;
        const Mesh* mesh;
        int subMesh;
        Matrix4 model;
        uint32_t firstIndex, indexCount;  // dynamic geometry
        int queue;
    };

    void Gather(const World& world);
    void AddMesh(const Renderer& renderer, const Mesh& mesh, const Matrix4& model, float depth);
    void AddLine(const LineRenderer& line);
    void AddParticles(const ParticleSystem& system);
    void AddDynamic(const Material& material, uint32_t firstIndex, float depth);
    void ConsiderCaster(const GameObject& object);
    void AddShadows(const World& world);
    void AddShadow(const Vector3& point, const Vector3& normal, float radius, float alpha);
    void AddSky(const Sky& sky, const Camera& camera);
    bool Visible(const Bounds& bounds) const;
    float Depth(const Vector3& world) const;
    // What Mesh::ForProjectedSize reads: half the box diagonal, times the focal length, over depth.
    float ProjectedSize(const Bounds& bounds, float depth) const;
    void SortAndBatch();

    const ShaderRegistry& _shaders;
    Material _lineMaterial;
    Material _particleMaterial;
    Material _skyMaterial;
    ViewUniforms _view;
    Material _shadowMaterial;
    const ContactShadows* _shadowSettings = nullptr;
    struct Caster {
        float depth;
        Vector3 position;
        const ShadowCaster* settings;
    };
    std::array<Caster, ContactShadows::kMaxCasters> _casters{};  // nearest first
    int _casterCount = 0;
    Vector3 _cameraForward{0, 0, 1};
    Vector3 _cameraRight{1, 0, 0};
    Vector3 _cameraUp{0, 1, 0};
    float _focalLength = 1;
    float _nearClip = 0.3f;
    Vector4 _planes[6];

    std::vector<Item> _items;
    std::vector<uint32_t> _order;
    std::vector<DrawBatch> _batches;
    std::vector<Matrix4> _instances;
    std::vector<DrawVertex> _vertices;
    std::vector<uint32_t> _indices;        // as gathered
    std::vector<uint32_t> _sortedIndices;  // in the batches' order
    DrawListStats _stats;
};

}  // namespace Engine
