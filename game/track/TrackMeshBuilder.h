#pragma once
// TrackMeshBuilder: builds a level's road from the Track of the TrackInfo on its object — the mesh
// that shows it, the collider that carries the character, and a gap volume under every opening.
//
// What it makes, as children of its object:
//   "TrackMesh"      a MeshRenderer drawing the road swept from `profile` (the built-in road,
//                    `width` wide with low kerbs and `thickness` deep, when there is none) with
//                    `material` (else the profile's Material); the mesh belongs to this component
//   "TrackCollider"  tagged "Track": a static MeshCollider of the road's top surface
//   "TrackGap"       one copy of `gapVolumeTemplate` per run of disabled segments, turned to the
//                    opening at a world scale of 1, its BoxCollider (added when the template has
//                    none) made a trigger sized to cover the opening from `gapClearance` below the
//                    track down `gapDepth`
// The mesh and collider children are placed at this object's origin with no world rotation or
// scale, so the road lies where a TrackFollow puts the character (the track's points plus this
// object's position); they move with the object afterwards. Disabled segments get no road: they are the gaps. See TrackMeshGeometry for the
// sampling (`resolution` per segment), the frame, the texture coordinates and the stripes.
//
// When: on being enabled (at creation, so the collider exists before the first physics step), at
// start, and on Rebuild. Each compares a fingerprint of the track's points and flags and of this
// component's settings and profile with the last build's and does nothing when they match. The
// track's arc-length table is not touched (it belongs to the follower). Children of the names above
// found on the object (from a copy of a built level) are reused or, for gap volumes, replaced.
//
// Errors: without a TrackInfo on its object a build throws NullReferenceError. An opening with no
// gapVolumeTemplate, a road without a material and a profile without an edge (the built-in road
// stands in) are logged as errors and the rest is built.
// Costs: a build is linear in segments × resolution × profile edges and rebuilds the collider's
// tree; an unchanged check hashes the points.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Engine {
class Material;
class Mesh;
}  // namespace Engine

namespace Tarvex::TrackBuilder {

class ProfileShape;
class TrackMeshGeometry;
class TrackMeshProfile;

class TrackMeshBuilder : public Engine::Script<TrackMeshBuilder> {
public:
    Engine::AssetRef<ProfileShape> profile;
    Engine::AssetRef<Engine::Material> material;
    // The built-in road's size, used without a profile.
    float width = 2;
    float thickness = 0.25f;
    float kerbHeight = 0.1f;
    int resolution = 16;
    Engine::Color color{0.32f, 0.36f, 0.46f, 1};
    Engine::Color stripeColor{0.42f, 0.47f, 0.58f, 1};
    float stripeLength = 1.5f;
    Engine::Handle<Engine::GameObject> gapVolumeTemplate;
    float gapClearance = 0.5f;
    float gapDepth = 5;

    // Builds again when the track or the settings changed since the last build.
    void Rebuild();
    // Builds that did work, since creation.
    int BuildCount() const { return _built.count; }
    // The road mesh shown by "TrackMesh"; nullptr before the first build.
    const Engine::Mesh* RoadMesh() const { return _built.mesh.get(); }

    template <class V>
    void Reflect(V& v) {
        Engine::Behaviour::Reflect(v);
        v.Field("profile", profile);
        v.Field("material", material);
        v.Field("width", width);
        v.Field("thickness", thickness);
        v.Field("kerbHeight", kerbHeight);
        v.Field("resolution", resolution);
        v.Field("color", color);
        v.Field("stripeColor", stripeColor);
        v.Field("stripeLength", stripeLength);
        v.Field("gapVolumeTemplate", gapVolumeTemplate);
        v.Field("gapClearance", gapClearance);
        v.Field("gapDepth", gapDepth);
        v.Handler("Rebuild", &TrackMeshBuilder::Rebuild);
    }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    // What a build made. A copy has built nothing yet: a copied level builds its own road.
    struct Built {
        std::shared_ptr<Engine::Mesh> mesh;
        uint64_t fingerprint = 0;
        int count = 0;

        Built() = default;
        Built(const Built&) {}
        Built& operator=(const Built&) = delete;
    };

    // Of the track's stored points and flags, this component's settings and its profile.
    uint64_t Fingerprint(std::vector<Engine::Vector3>& points, std::vector<bool>& flags);
    TrackMeshProfile Outline() const;
    void Build();
    Engine::GameObject& Child(const char* name);
    // Takes the geometry's render lists.
    void ShowRoad(TrackMeshGeometry& geometry);
    void BuildCollider(const TrackMeshGeometry& geometry);
    void PlaceGapVolumes(const TrackMeshGeometry& geometry);

    Built _built;
};

}  // namespace Tarvex::TrackBuilder
