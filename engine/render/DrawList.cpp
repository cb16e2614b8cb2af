/*
 * Build turns one camera's view of a world into sorted batches. It first stores the view values,
 * camera axes and frustum planes, which the gathering methods read to cull, measure depth and face
 * geometry to the camera. Gathering fills a list of items: meshes by pointer, the rest as
 * world-space vertices and indices in shared arrays. Shadows and sky follow the objects, then
 * SortAndBatch orders the items, merges neighbours and copies the dynamic indices into drawing
 * order. Batches hold bare pointers to meshes, materials and shaders, which must stay alive until
 * the batches are used.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Sky.h"

namespace Engine {

// Each channel is clamped and rounded to the nearest byte before the shift, so no channel can
// spill into its neighbour. An alpha of 0.5 gives 127.5, which rounds to 128 and lands in bits 24
// to 31.
uint32_t DrawVertex::Pack(const Color& c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Math::Clamp01(v) * 255.0f)); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

static Vector3 Rgb(const Color& c, float scale = 1) { return Vector3(c.r, c.g, c.b) * scale; }

void ViewUniforms::SetLighting(const World& world) {
    if (const Light* light = Light::Main(world)) {
        lightDirection = light->DirectionTowardsLight();
        lightColor = Rgb(light->color, light->intensity);
        ambientSky = Rgb(light->ambientSky);
        ambientGround = Rgb(light->ambientGround);
    } else {
        lightDirection = {0, 1, 0};
        lightColor = Vector3(0);
        ambientSky = Rgb(Light::kDefaultSky);
        ambientGround = Rgb(Light::kDefaultGround);
    }
}

void ViewUniforms::SetFog(const Camera& camera) {
    const Sky* sky = Sky::Of(camera);
    // An end at or before the start counts as no haze, which also keeps the division below from
    // seeing zero or a negative length.
    if (!sky || sky->fogEnd <= sky->fogStart) {
        fog = Vector3(0);
        return;
    }
    fogColor = Rgb(sky->horizonColor);
    fog = {sky->fogStart, 1 / (sky->fogEnd - sky->fogStart), Math::Clamp01(sky->fogAmount)};
}

ViewUniforms ViewUniforms::For(const Camera& camera) {
    ViewUniforms view;
    view.viewProjection = camera.ViewProjectionMatrix();
    view.cameraPosition = camera.transform().Position();
    view.time = camera.world().time().TimeSinceStart();
    view.SetLighting(camera.world());
    view.SetFog(camera);
    return view;
}

DrawList::DrawList(const ShaderRegistry& shaders)
    : _shaders(shaders),
      _lineMaterial(shaders.Find("Line")),
      _particleMaterial(shaders.Find("Particle")),
      _skyMaterial(shaders.Find("Hidden/Sky")),
      _shadowMaterial(shaders.Find("Hidden/ContactShadow")) {
    _lineMaterial.name = "Line";
    _particleMaterial.name = "Particle";
    _skyMaterial.name = "Sky";
    _shadowMaterial.name = "Contact shadow";
}

void DrawList::Build(const World& world, const Camera& camera) {
    _view = ViewUniforms::For(camera);
    Quaternion rotation = camera.transform().Rotation();
    _cameraForward = rotation * Math::kForward;
    _cameraRight = rotation * Math::kRight;
    _cameraUp = rotation * Math::kUp;
    // In a perspective matrix this element is the cotangent of half the vertical field of view,
    // about 1.73 at 60 degrees; ProjectedSize scales by it.
    _focalLength = camera.ProjectionMatrix()[1][1];
    _nearClip = camera.nearClipPlane;
    // Planes of the view volume from the rows of the matrix, normals pointing inwards.
    Matrix4 m = glm::transpose(_view.viewProjection);
    // After the transpose m[i] is row i. A point is inside when its clip x, y and z lie between -w
    // and w, so row 3 plus or minus row i gives a value that is not negative inside. The planes
    // are not normalised, which is enough for the sign test in Visible.
    for (int i = 0; i < 3; ++i) {
        _planes[2 * i] = m[3] + m[i];
        _planes[2 * i + 1] = m[3] - m[i];
    }

    _items.clear();
    _vertices.clear();
    _indices.clear();
    _stats = {};
    _shadowSettings = ContactShadows::Of(camera);
    _casterCount = 0;
    Gather(world);
    if (_shadowSettings) AddShadows(world);
    if (const Sky* sky = Sky::Of(camera)) AddSky(*sky, camera);
    SortAndBatch();
}

// Casters are considered per object, whether or not it has a renderer. Only meshes are culled;
// lines and particle systems go on to the list even when out of view.
void DrawList::Gather(const World& world) {
    for (auto& object : world.Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        if (_shadowSettings) ConsiderCaster(*object);
        for (auto& component : object->Components()) {
            if (auto* renderer = FastCast<MeshRenderer>(component.get())) {
                if (!renderer->IsActiveAndEnabled() || !renderer->mesh) continue;
                ++_stats.renderers;
                const Mesh& mesh = *renderer->mesh;
                Matrix4 model = object->transform().LocalToWorldMatrix();
                Bounds bounds = mesh.LocalBounds().Transformed(model);
                if (!Visible(bounds)) {
                    ++_stats.culled;
                    continue;
                }
                float depth = Depth(bounds.Center());
                AddMesh(*renderer, mesh.ForProjectedSize(ProjectedSize(bounds, depth)), model, depth);
            } else if (auto* line = FastCast<LineRenderer>(component.get())) {
                if (!line->IsActiveAndEnabled()) continue;
                ++_stats.renderers;
                AddLine(*line);
            } else if (auto* particles = FastCast<ParticleSystem>(component.get())) {
                if (!particles->IsActiveAndEnabled()) continue;
                ++_stats.renderers;
                AddParticles(*particles);
            }
        }
    }
}

void DrawList::ConsiderCaster(const GameObject& object) {
    const ShadowCaster* caster = _shadowSettings->Find(object.Tag());
    if (!caster) return;
    Vector3 position = object.transform().Position();
    // The spot grows to twice its radius at most, hence the factor. A caster of radius 0.4 and
    // height 1 with a fade height of 3 is tested with half extents 0.8, 4.8 and 0.8.
    Vector3 reach(caster->radius * 2);
    reach.y += caster->height + _shadowSettings->fadeHeight;  // the spot lies somewhere below
    if (!Visible(Bounds{position - reach, position + reach})) return;
    // Keep the nearest kMaxCasters, nearest first: insertion into a short sorted array.
    float depth = Depth(position);
    int slot = _casterCount;
    if (slot == ContactShadows::kMaxCasters) {
        // A full array turns away a newcomer that is no nearer than its last entry; otherwise that
        // last entry is the one overwritten.
        if (depth >= _casters[static_cast<size_t>(slot - 1)].depth) return;
        --slot;
    }
    // With depths 2, 5 and 9 held and 4 arriving, 9 and 5 move up one place and 4 lands in slot 1.
    for (; slot > 0 && _casters[static_cast<size_t>(slot - 1)].depth > depth; --slot)
        _casters[static_cast<size_t>(slot)] = _casters[static_cast<size_t>(slot - 1)];
    _casters[static_cast<size_t>(slot)] = {depth, position, caster};
    _casterCount = std::min(_casterCount + 1, ContactShadows::kMaxCasters);
}

void DrawList::AddShadows(const World& world) {
    const Physics* physics = world.TryGet<Physics>();
    if (!physics || _casterCount == 0 || !_shadowMaterial.shader()) return;
    _shadowMaterial.SetColor("_Color", _shadowSettings->color);
    float fade = std::max(0.01f, _shadowSettings->fadeHeight);
    uint32_t firstIndex = static_cast<uint32_t>(_indices.size());
    for (int i = 0; i < _casterCount; ++i) {
        const Caster& c = _casters[static_cast<size_t>(i)];
        // Straight down from the caster onto the first solid surface (triggers do not catch it;
        // a ray starting inside the caster's own collider does not hit it).
        float reach = c.settings->height + fade;
        auto hit = physics->Raycast(c.position, -Math::kUp, reach, Physics::kAllLayers, false);
        if (!hit) continue;
        // The ray starts at the object's position, so the height is taken off to get the gap under
        // its feet. With height 1, fade 3 and a hit at 2.5, the rise is 0.5: a radius of 0.4
        // becomes 0.6 and a strength of 0.45 becomes 0.225.
        float rise = Math::Clamp01((hit->distance - c.settings->height) / fade);
        AddShadow(hit->point, hit->normal, c.settings->radius * (1 + rise),
                  Math::Clamp01(_shadowSettings->strength) * (1 - rise));
    }
    // All spots share one index range and so become a single item, sorted at the depth of the
    // nearest caster. If no ray hit, the range is empty and nothing is added.
    AddDynamic(_shadowMaterial, firstIndex, _casters[0].depth);
}

void DrawList::AddShadow(const Vector3& point, const Vector3& normal, float radius, float alpha) {
    if (alpha <= 0) return;
    // A quad in the surface's plane, lifted off it by a hair so that the depth test keeps it.
    Vector3 across = glm::cross(normal, _cameraForward);
    // When the camera looks along the normal, the cross product vanishes and cannot be normalised;
    // the camera's right axis is then perpendicular to the normal and serves instead.
    if (glm::dot(across, across) < 1e-6f) across = glm::cross(normal, _cameraRight);
    across = Math::Normalize(across) * radius;
    Vector3 along = Math::Normalize(glm::cross(across, normal)) * radius;
    Vector3 centre = point + normal * 0.02f;
    uint32_t color = DrawVertex::Pack({0, 0, 0, alpha});
    uint32_t v = static_cast<uint32_t>(_vertices.size());
    _vertices.push_back({centre - across - along, normal, {0, 0}, color});
    _vertices.push_back({centre + across - along, normal, {1, 0}, color});
    _vertices.push_back({centre + across + along, normal, {1, 1}, color});
    _vertices.push_back({centre - across + along, normal, {0, 1}, color});
    _indices.insert(_indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
}

void DrawList::AddSky(const Sky& sky, const Camera& camera) {
    if (!_skyMaterial.shader()) return;
    _skyMaterial.SetColor("_Color", sky.zenithColor);
    _skyMaterial.SetColor("_HorizonColor", sky.horizonColor);
    _skyMaterial.SetFloat("_HorizonHeight", std::max(0.001f, sky.horizonHeight));
    // A quad a little wider than the view, just inside the far plane: drawn after the opaque
    // objects, it fills only what they left empty.
    float distance = camera.farClipPlane * 0.9f;
    // With a far plane at 100 and a 60 degree field of view the distance is 90, so half the height
    // is 90 * 0.577 * 1.1, about 57. The width takes the margin twice, once through up and once of
    // its own.
    float up = distance * std::tan(glm::radians(camera.FieldOfView()) * 0.5f) * 1.1f;
    float across = up * camera.Aspect() * 1.1f;
    Vector3 centre = _view.cameraPosition + _cameraForward * distance;
    Vector3 right = _cameraRight * across, top = _cameraUp * up;
    uint32_t firstIndex = static_cast<uint32_t>(_indices.size());
    uint32_t v = static_cast<uint32_t>(_vertices.size());
    uint32_t white = DrawVertex::Pack({1, 1, 1, 1});
    Vector3 normal = -_cameraForward;
    _vertices.push_back({centre - right - top, normal, {0, 0}, white});
    _vertices.push_back({centre + right - top, normal, {1, 0}, white});
    _vertices.push_back({centre + right + top, normal, {1, 1}, white});
    _vertices.push_back({centre - right + top, normal, {0, 1}, white});
    _indices.insert(_indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    AddDynamic(_skyMaterial, firstIndex, distance);
}

// The reach is how far the box extends along the plane's normal, so a box is dropped only when it
// lies wholly behind one plane. For the plane x + 5 >= 0, a box centred at x = -6 stays with half
// width 2 and goes with 0.5. A box outside near a corner of the view may still pass.
bool DrawList::Visible(const Bounds& bounds) const {
    Vector3 center = bounds.Center(), extents = bounds.Extents();
    for (const Vector4& plane : _planes) {
        Vector3 n(plane);
        float reach = glm::dot(glm::abs(n), extents);
        if (glm::dot(n, center) + plane.w + reach < 0) return false;
    }
    return true;
}

float DrawList::ProjectedSize(const Bounds& bounds, float depth) const {
    if (depth <= _nearClip) return std::numeric_limits<float>::infinity();  // around the camera: the finest
    return glm::length(bounds.Extents()) * _focalLength / depth;
}

// Measured along the view axis, not as a straight-line distance, so points behind the camera come
// out negative.
float DrawList::Depth(const Vector3& world) const { return glm::dot(world - _view.cameraPosition, _cameraForward); }

void DrawList::AddMesh(const Renderer& renderer, const Mesh& mesh, const Matrix4& model, float depth) {
    int materials = renderer.MaterialCount();
    if (materials == 0) return;
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        // Sub-meshes beyond the last material reuse it: three sub-meshes with two materials draw
        // with 0, 1 and 1.
        const Material* material = renderer.GetSharedMaterial(std::min(subMesh, materials - 1));
        if (!material || !material->BindShader(_shaders) || mesh.Triangles(subMesh).empty()) continue;
        _items.push_back({depth, material->shader(), material, &mesh, subMesh, model, 0, 0, material->Queue()});
    }
}

void DrawList::AddDynamic(const Material& material, uint32_t firstIndex, float depth) {
    // The item takes every index from firstIndex to the end of the array, so a caller notes the
    // size, appends its geometry and calls this before anything else is appended. Identity serves
    // as the model matrix because the vertices are already in world space.
    uint32_t count = static_cast<uint32_t>(_indices.size()) - firstIndex;
    if (count == 0 || !material.shader()) return;
    _items.push_back(
        {depth, material.shader(), &material, nullptr, 0, Matrix4(1), firstIndex, count, material.Queue()});
}

void DrawList::AddLine(const LineRenderer& line) {
    int count = line.PositionCount();
    if (count < 2) return;
    uint32_t firstIndex = static_cast<uint32_t>(_indices.size());
    uint32_t base = static_cast<uint32_t>(_vertices.size());
    Vector3 centroid(0);
    Vector3 previous = line.WorldPosition(0), current = previous;
    for (int i = 0; i < count; ++i) {
        // previous and next lie on either side of the current point, so inner points get an
        // averaged direction. At the two ends one of them equals the current point, which leaves
        // the direction of the single segment there.
        Vector3 next = i + 1 < count ? line.WorldPosition(i + 1) : current;
        // A strip that turns its flat side to the camera: across the tangent and the view ray.
        Vector3 tangent = Math::Normalize(next - previous);
        Vector3 side = Math::Normalize(glm::cross(tangent, current - _view.cameraPosition));
        float t = static_cast<float>(i) / static_cast<float>(count - 1);
        Vector3 offset = side * (line.WidthAt(t) * 0.5f);
        uint32_t color = DrawVertex::Pack(line.ColorAt(t));
        Vector3 normal = -_cameraForward;
        _vertices.push_back({current - offset, normal, {t, 0}, color});
        _vertices.push_back({current + offset, normal, {t, 1}, color});
        if (i > 0) {
            uint32_t v = base + static_cast<uint32_t>(2 * (i - 1));
            _indices.insert(_indices.end(), {v, v + 2, v + 1, v + 1, v + 2, v + 3});
        }
        centroid += current;
        previous = current;
        current = next;
    }
    AddDynamic(_lineMaterial, firstIndex, Depth(centroid / static_cast<float>(count)));
}

void DrawList::AddParticles(const ParticleSystem& system) {
    std::span<const Particle> particles = system.Particles();
    if (particles.empty()) return;
    uint32_t firstIndex = static_cast<uint32_t>(_indices.size());
    Matrix4 toWorld = system.SimulationToWorld();
    Vector3 normal = -_cameraForward;
    for (const Particle& p : particles) {
        Vector3 center = Vector3(toWorld * Vector4(p.position, 1));
        Vector3 right = _cameraRight * (p.size * 0.5f), up = _cameraUp * (p.size * 0.5f);
        uint32_t color = DrawVertex::Pack(p.color);
        uint32_t v = static_cast<uint32_t>(_vertices.size());
        _vertices.push_back({center - right - up, normal, {0, 0}, color});
        _vertices.push_back({center + right - up, normal, {1, 0}, color});
        _vertices.push_back({center + right + up, normal, {1, 1}, color});
        _vertices.push_back({center - right + up, normal, {0, 1}, color});
        _indices.insert(_indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    // One depth, that of the system's own position, sorts the whole system; its particles keep the
    // order in which they are stored.
    AddDynamic(_particleMaterial, firstIndex, Depth(system.transform().Position()));
}

void DrawList::SortAndBatch() {
    _order.resize(_items.size());
    for (uint32_t i = 0; i < _order.size(); ++i) _order[i] = i;
    std::sort(_order.begin(), _order.end(), [this](uint32_t ia, uint32_t ib) {
        const Item& a = _items[ia];
        const Item& b = _items[ib];
        if (a.queue != b.queue) return a.queue < b.queue;
        if (RenderQueue::IsTransparent(a.queue)) {
            if (a.depth != b.depth) return a.depth > b.depth;  // far first
            // std::sort is not stable, so equal depths fall back to gathering order; otherwise
            // such items could swap from frame to frame and flicker.
            return ia < ib;
        }
        if (a.shader != b.shader) return std::less<>()(a.shader, b.shader);
        if (a.material != b.material) return std::less<>()(a.material, b.material);
        if (a.mesh != b.mesh) return std::less<>()(a.mesh, b.mesh);
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        return a.depth < b.depth;  // near first inside a batch: the depth test rejects more
    });

    _batches.clear();
    _instances.clear();
    _sortedIndices.clear();
    for (uint32_t index : _order) {
        const Item& item = _items[index];
        DrawBatch* last = _batches.empty() ? nullptr : &_batches.back();
        bool same = last && last->material == item.material && last->shader == item.shader;
        if (item.mesh) {
            if (same && last->mesh == item.mesh && last->subMesh == item.subMesh) {
                // The matrix pushed below lands right after this batch's others, so firstInstance
                // and the count still describe one unbroken run.
                ++last->instanceCount;
            } else {
                _batches.push_back({item.shader, item.material, item.mesh, item.subMesh,
                                    static_cast<uint32_t>(_instances.size()), 1, 0, 0,
                                    RenderQueue::IsTransparent(item.queue)});
            }
            _instances.push_back(item.model);
            continue;
        }
        // Dynamic geometry is copied in drawing order, so neighbours with one material (the
        // particle systems, side by side in depth) follow each other and draw as one.
        uint32_t first = static_cast<uint32_t>(_sortedIndices.size());
        _sortedIndices.insert(_sortedIndices.end(), _indices.begin() + item.firstIndex,
                              _indices.begin() + item.firstIndex + item.indexCount);
        // Extending works because this item's indices were just appended behind the batch's own: 6
        // and then 12 indices become one range of 18. No second matrix is needed, as the batch
        // already has its identity.
        if (same && !last->mesh) {
            last->indexCount += item.indexCount;
        } else {
            _batches.push_back({item.shader, item.material, nullptr, 0, static_cast<uint32_t>(_instances.size()), 1,
                                first, item.indexCount, RenderQueue::IsTransparent(item.queue)});
            _instances.push_back(item.model);
        }
    }
    _stats.items = static_cast<int>(_items.size());
    _stats.batches = static_cast<int>(_batches.size());
}

}  // namespace Engine
