#pragma once
// TrackMeshGeometry: a track's road as triangles, swept from a TrackMeshProfile along the enabled
// segments, and the openings that the disabled segments leave. Plain data, built in one call.
//
// Sampling: every segment at the parameters the track's EvaluateAll uses (j / resolution, j from 0
// to resolution - 1) and at its end anchor; neighbouring samples in the same place are merged.
// Each sample gets a frame: forward along the curve's velocity, right level (perpendicular to
// world up, so the road never banks or rolls over), up completing it. A forward without a
// horizontal part (a vertical climb) keeps the previous right, so the frame never flips.
//
// Vertices are in the track's point space (offsets from the owner's position). Texture v is the
// distance along the sampled curve from the track's start in metres, continuous across gaps;
// u comes from the profile. Vertex colours alternate between `color` and `stripeColor` every
// `stripeLength` metres of v, with a hard edge where a stripe ends (a stripe length of 0 or less
// paints everything `color`). A run of enabled segments is one strip, capped at both ends when the
// profile is closed.
//
// An opening is a run of disabled segments: a box turned about y only, covering the run's curve
// and the profile's width along it, with its top `gapClearance` below the run's lowest sample and
// `gapDepth` tall.
//
// Costs: O(segments × resolution × profile edges) time and memory; allocates its lists.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Tarvex::TrackBuilder {

class TrackMeshProfile;

struct TrackMeshSettings {
    int resolution = 16;  // samples per segment, at least 1
    Engine::Color color{1, 1, 1, 1};
    Engine::Color stripeColor{1, 1, 1, 1};
    float stripeLength = 0;
    float gapClearance = 0.5f;
    float gapDepth = 5;
};

struct TrackOpening {
    int firstSegment = 0;
    int segmentCount = 0;
    Engine::Vector3 centre{0};
    Engine::Quaternion rotation{1, 0, 0, 0};
    Engine::Vector3 size{0};
};

class TrackMeshGeometry {
public:
    // `points` in the track's layout (anchor, control, control, anchor, ...), only its whole
    // segments used; `flags` one per segment, a segment without a flag counting as enabled.
    static TrackMeshGeometry Build(const std::vector<Engine::Vector3>& points, const std::vector<bool>& flags,
                                   const TrackMeshProfile& profile, const TrackMeshSettings& settings);

    std::vector<Engine::Vector3> vertices;
    std::vector<Engine::Vector3> normals;
    std::vector<Engine::Vector2> uv;
    std::vector<Engine::Color> colors;
    std::vector<uint32_t> triangles;
    // The triangles of the profile's surface edges (see TrackMeshProfile::Edge): the collider.
    std::vector<int> surfaceTriangles;
    std::vector<TrackOpening> openings;
};

}  // namespace Tarvex::TrackBuilder
