/*
 * Turns the track on the same object into a road. Build hashes the stored points and flags with
 * the settings and returns early when the hash matches the last completed build. Otherwise one
 * TrackMeshGeometry feeds three steps that write to child objects, found again by name: collider,
 * gap volumes, visible mesh. The mesh step comes last because it moves out the vertex list the
 * collider reads. The hash is recorded after all three, so a build that throws is tried again on
 * the next call.
 */
#include "game/track/TrackMeshBuilder.h"

#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/ProfileShape.h"
#include "game/track/TrackInfo.h"
#include "game/track/TrackMeshFingerprint.h"
#include "game/track/TrackMeshGeometry.h"
#include "game/track/TrackMeshProfile.h"

namespace Tarvex::TrackBuilder {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

namespace {

// These names are the only link to children made earlier: a child renamed by hand is no longer
// found, and a new one is made beside it.
constexpr const char* kMeshChild = "TrackMesh";
constexpr const char* kColliderChild = "TrackCollider";
constexpr const char* kGapChild = "TrackGap";

// A track's points and flags as the level stores them. The flags have no read-only accessor, and
// the arc-length cache next to them is the follower's, not something the road is built from.
struct StoredTrack {
    // Both point at the track's own lists, not copies, so they are good only while that track
    // lives.
    std::vector<Vector3>* points = nullptr;
    std::vector<bool>* flags = nullptr;

    template <class F>
    void Field(const char* name, F& value, Engine::FieldFlag = Engine::FieldFlag::None) {
        // The type test comes first, at compile time, because the address of another field type
        // would not convert to this pointer.
        if constexpr (std::is_same_v<F, std::vector<Vector3>>)
            if (std::string_view(name) == "_points") points = &value;
        if constexpr (std::is_same_v<F, std::vector<bool>>)
            if (std::string_view(name) == "_segmentStatus") flags = &value;
    }
    template <class M>
    void Handler(const char*, M) {}
};

StoredTrack Stored(Track& track) {
    StoredTrack stored;
    track.Reflect(stored);
    // Fields are matched by name, so renaming one in Track::Reflect stops here instead of
    // dereferencing null later.
    if (!stored.points || !stored.flags) throw std::logic_error("Track no longer stores _points and _segmentStatus");
    return stored;
}

// Puts `t` at a world pose with a world scale of 1, whatever its parents are (exact unless a
// parent is both rotated and scaled unevenly).
void PlaceUnscaled(Transform& t, const Vector3& position, const Engine::Quaternion& rotation) {
    t.SetPositionAndRotation(position, rotation);
    Vector3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vector3(1);
    Vector3 scale(1);
    // The local scale cancels the parent's: a parent at (2, 4, 0) gives (0.5, 0.25, 1), the zero
    // axis keeping 1 to avoid a division by zero.
    for (int axis = 0; axis < 3; ++axis)
        if (parentScale[axis] != 0) scale[axis] = 1 / parentScale[axis];
    t.SetLocalScale(scale);
}

// Looks at direct children only and returns the first match, or nullptr. Children already marked
// for destruction do not count.
GameObject* FindChild(const Transform& parent, std::string_view name) {
    for (Transform* child : parent.Children())
        if (child->gameObject().Name() == name && !child->gameObject().IsDestroyRequested())
            return &child->gameObject();
    return nullptr;
}

template <class C>
C& ComponentOf(GameObject& object) {
    C* component = object.GetComponent<C>();
    return component ? *component : object.AddComponent<C>();
}

}  // namespace

void TrackMeshBuilder::OnEnable() { Build(); }

void TrackMeshBuilder::Start() { Build(); }

void TrackMeshBuilder::Rebuild() { Build(); }

void TrackMeshBuilder::OnDestroy() {
    // The renderer outlives this component when only the component is destroyed: leave it nothing
    // to draw rather than a mesh that is gone.
    GameObject* child = FindChild(transform(), kMeshChild);
    Engine::MeshRenderer* renderer = child ? child->GetComponent<Engine::MeshRenderer>() : nullptr;
    // Only this component's mesh is taken away; a renderer given another mesh keeps it.
    if (renderer && renderer->mesh.Get() == _built.mesh.get()) renderer->mesh = nullptr;
}

uint64_t TrackMeshBuilder::Fingerprint(std::vector<Vector3>& points, std::vector<bool>& flags) {
    TrackMeshFingerprint fingerprint;
    fingerprint.Add(points);
    fingerprint.Add(flags);
    // Material and gap template enter by identity, so an edit inside either goes unnoticed. The
    // profile's fields are hashed as well, so changing its shape does trigger a build.
    Reflect(fingerprint);
    if (profile) profile->Reflect(fingerprint);
    return fingerprint.Value();
}

TrackMeshProfile TrackMeshBuilder::Outline() const {
    if (profile) {
        TrackMeshProfile shaped = TrackMeshProfile::FromShape(*profile);
        // A profile without edges falls through to the built-in road below.
        if (!shaped.Edges().empty()) return shaped;
        world().log().Error("TrackMeshBuilder on '{}': profile '{}' has no edge to sweep; the built-in road is used",
                            gameObject().Name(), profile->id);
    }
    return TrackMeshProfile::Road(width, thickness, kerbHeight);
}

void TrackMeshBuilder::Build() {
    TrackInfo* info = GetComponent<TrackInfo>();
    if (!info) throw Engine::NullReferenceError("TrackMeshBuilder needs a TrackInfo on its object");
    StoredTrack stored = Stored(info->Track);
    uint64_t fingerprint = Fingerprint(*stored.points, *stored.flags);
    // The count test keeps the initial fingerprint of 0 from passing for a finished build.
    if (_built.count > 0 && fingerprint == _built.fingerprint) return;

    TrackMeshSettings settings{resolution, color, stripeColor, stripeLength, gapClearance, gapDepth};
    TrackMeshGeometry geometry = TrackMeshGeometry::Build(*stored.points, *stored.flags, Outline(), settings);
    BuildCollider(geometry);
    PlaceGapVolumes(geometry);
    ShowRoad(geometry);
    _built.fingerprint = fingerprint;
    ++_built.count;
}

GameObject& TrackMeshBuilder::Child(const char* name) {
    GameObject* child = FindChild(transform(), name);
    if (!child) child = &world().CreateObject(name, &transform());
    // Runs for reused children too, undoing any turn or scale they took from this object since the
    // last build.
    PlaceUnscaled(child->transform(), transform().Position(), Engine::Math::Identity());
    return *child;
}

void TrackMeshBuilder::BuildCollider(const TrackMeshGeometry& geometry) {
    GameObject& child = Child(kColliderChild);
    child.SetTag("Track");
    // A collider already there is refilled in place, so repeated builds do not stack up colliders.
    if (auto* collider = child.GetComponent<Engine::MeshCollider>()) {
        collider->SetMesh(geometry.vertices, geometry.surfaceTriangles);
        return;
    }
    // Given its mesh before it joins the physics, so that its tree is built once.
    auto collider = std::make_unique<Engine::MeshCollider>();
    collider->SetMesh(geometry.vertices, geometry.surfaceTriangles);
    child.AddComponent(std::move(collider));
}

// Old volumes go before the early returns, so closing the last gap also clears its volume. The
// loop ends because FindChild passes over children already marked for destruction.
void TrackMeshBuilder::PlaceGapVolumes(const TrackMeshGeometry& geometry) {
    while (GameObject* old = FindChild(transform(), kGapChild)) world().Destroy(*old);
    if (geometry.openings.empty()) return;
    if (!gapVolumeTemplate) {
        world().log().Error("TrackMeshBuilder on '{}': {} gap(s) but no gapVolumeTemplate; no gap volume placed",
                            gameObject().Name(), geometry.openings.size());
        return;
    }
    const Vector3 origin = transform().Position();
    for (const TrackOpening& opening : geometry.openings) {
        GameObject& gap = world().Instantiate(*gapVolumeTemplate, &transform());
        // The copy needs this name for the next build to find and replace it.
        gap.SetName(kGapChild);
        PlaceUnscaled(gap.transform(), origin + opening.centre, opening.rotation);
        auto& box = ComponentOf<Engine::BoxCollider>(gap);
        box.SetTrigger(true);
        // The object itself stands at the opening's centre with a world scale of 1, so the box
        // needs no offset and its size is in world units.
        box.SetCenter(Vector3(0));
        box.SetSize(opening.size);
    }
}

void TrackMeshBuilder::ShowRoad(TrackMeshGeometry& geometry) {
    // The mesh is created once and refilled afterwards, so pointers from RoadMesh stay valid
    // across builds.
    if (!_built.mesh) {
        _built.mesh = std::make_shared<Engine::Mesh>();
        _built.mesh->id = gameObject().Name() + "/" + kMeshChild;
    }
    Engine::Mesh& mesh = *_built.mesh;
    mesh.Clear();
    mesh.SetVertices(std::move(geometry.vertices));
    mesh.SetNormals(std::move(geometry.normals));
    mesh.SetUVs(std::move(geometry.uv));
    mesh.SetColors(std::move(geometry.colors));
    mesh.SetTriangles(std::move(geometry.triangles));

    auto& renderer = ComponentOf<Engine::MeshRenderer>(Child(kMeshChild));
    renderer.mesh = &mesh;
    Engine::Material* chosen = material ? material.Get() : profile ? profile->Material.Get() : nullptr;
    // A null choice is applied as well, so a reused child does not keep an earlier material.
    if (renderer.GetSharedMaterial() != chosen) renderer.SetSharedMaterial(chosen);
    if (!chosen)
        world().log().Error(
            "TrackMeshBuilder on '{}': no material (neither its own nor the profile's); the road is "
            "not drawn",
            gameObject().Name());
}

}  // namespace Tarvex::TrackBuilder
