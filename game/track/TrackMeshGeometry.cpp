/*
 * Turns Bezier segments and a cross-section into road triangles, plus boxes for the gaps.
 * SampleRuns cuts the track into runs of equal flag and gives each ring its distance v;
 * AssignFrames then turns velocities into axes, and WithStripeBoundaries adds rings where the
 * colour changes. Build keeps that order because the added rings are blended from finished frames,
 * and only then lets Sweep write the output. Sweep appends to shared lists, so a vertex index is
 * the list's size just before that vertex was added.
 */
#include "game/track/TrackMeshGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/track/Bezier.h"
#include "game/track/TrackMeshProfile.h"

namespace Tarvex::TrackBuilder {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Math::Normalize;

namespace {

// Shorter stripes would multiply the vertices without reading any better.
constexpr float kMinStripeLength = 0.1f;
// A double, so that a huge stripe count is compared before it is cast to int, which it might not
// fit.
constexpr double kMaxStripesPerInterval = 64;
// Samples closer than this are one ring.
constexpr float kSamePlace = 1e-5f;

// One cross-section position along the curve. The three axes stay zero until AssignFrames fills
// them, so Across and Direction mean nothing before that.
struct Ring {
    Vector3 position;
    // Only its direction is used; it may be zero where control points coincide with an anchor.
    Vector3 velocity;
    float v;  // metres from the track's start
    Vector3 forward{0};
    Vector3 right{0};
    Vector3 up{0};

    Vector3 Across(const Vector2& p) const { return position + right * p.x + up * p.y; }
    Vector3 Direction(const Vector2& n) const { return right * n.x + up * n.y; }
};

// Adds a sample, merging it into the last ring when they are in the same place (a segment's end
// anchor and the next one's start): the merged ring heads halfway between the two tangents.
void Append(std::vector<Ring>& rings, const Ring& sample) {
    if (!rings.empty() && Engine::Math::Distance(rings.back().position, sample.position) <= kSamePlace) {
        Vector3 between = Normalize(Normalize(rings.back().velocity) + Normalize(sample.velocity));
        // Opposite tangents cancel to zero; the earlier velocity then stays, so a hairpin cusp
        // still has a heading.
        if (between != Vector3(0)) rings.back().velocity = between;
        return;
    }
    rings.push_back(sample);
}

// Forward along the velocity (or the neighbours' chord where the velocity vanishes), right level.
void AssignFrames(std::vector<Ring>& rings) {
    // Both axes carry over from ring to ring, so a ring with no usable direction takes its
    // predecessor's; these defaults serve only until a ring supplies its own.
    Vector3 forward = Engine::Math::kForward;
    Vector3 right = Engine::Math::kRight;
    for (size_t k = 0; k < rings.size(); ++k) {
        Ring& ring = rings[k];
        Vector3 f = Normalize(ring.velocity);
        if (f == Vector3(0)) {
            // Clamped at both ends: the first ring uses itself as the one behind, the last uses
            // itself as the one ahead.
            const Vector3& ahead = rings[std::min(k + 1, rings.size() - 1)].position;
            const Vector3& behind = rings[k > 0 ? k - 1 : 0].position;
            f = Normalize(ahead - behind);
        }
        if (f != Vector3(0)) forward = f;
        Vector3 level = Normalize(glm::cross(Engine::Math::kUp, forward));
        // Up and forward are parallel here, so the last right is flattened into the plane across
        // forward. Going straight up, forward (0, 1, 0) leaves a right of (1, 0, 0) unchanged.
        if (level == Vector3(0)) level = Normalize(right - forward * glm::dot(right, forward));
        if (level != Vector3(0)) right = level;
        ring.forward = forward;
        ring.right = right;
        ring.up = glm::cross(forward, right);
    }
}

// Needs a.v < v < b.v, or the division could be by zero. With a.v = 1, b.v = 3 and v = 2, s is
// 0.5. Up is recomputed from the blended axes so that it stays perpendicular to both.
Ring Between(const Ring& a, const Ring& b, float v) {
    float s = (v - a.v) / (b.v - a.v);
    Ring ring{a.position + (b.position - a.position) * s, a.velocity, v};
    ring.forward = Normalize(a.forward + (b.forward - a.forward) * s);
    ring.right = Normalize(a.right + (b.right - a.right) * s);
    ring.up = glm::cross(ring.forward, ring.right);
    return ring;
}

// Puts a ring at every stripe boundary that falls inside an interval, so that each interval lies
// within one stripe. An interval longer than kMaxStripesPerInterval stripes (a far-flung point)
// keeps its soft blend rather than growing without bound.
std::vector<Ring> WithStripeBoundaries(const std::vector<Ring>& rings, float stripeLength) {
    if (stripeLength <= 0) return rings;
    std::vector<Ring> out;
    out.reserve(rings.size());
    for (size_t k = 0; k < rings.size(); ++k) {
        if (k > 0) {
            const Ring& a = rings[k - 1];
            const Ring& b = rings[k];
            // The first boundary strictly after a, and the number of them before b. With stripes
            // of 2 m, a.v = 3 and b.v = 7, first is 2 and count is 2, giving rings at 4 and 6. A
            // boundary exactly on a or b is left out, as that ring exists already.
            double first = std::floor(a.v / stripeLength) + 1;
            double count = std::ceil(b.v / stripeLength) - first;
            if (count <= kMaxStripesPerInterval)
                for (int m = 0; m < static_cast<int>(count); ++m) {
                    float v = static_cast<float>((first + m) * stripeLength);
                    // Rounding to float can move v onto an end, where Between would only repeat a
                    // ring.
                    if (v > a.v && v < b.v) out.push_back(Between(a, b, v));
                }
        }
        out.push_back(rings[k]);
    }
    return out;
}

// Writes the mesh and openings into `out`. It holds references to `out` and the profile, so both
// must outlive it.
class Sweep {
public:
    Sweep(TrackMeshGeometry& out, const TrackMeshProfile& profile, const TrackMeshSettings& settings)
        : _out(out), _profile(profile), _settings(settings) {
        if (_settings.stripeLength > 0) _settings.stripeLength = std::max(_settings.stripeLength, kMinStripeLength);
    }

    // Ring boundaries must be cut with this raised length, not the caller's: Band uses it too, and
    // different lengths would put colour changes inside intervals.
    float StripeLength() const { return _settings.stripeLength; }

    // Room for `rings` rings over `runs` runs of road, each ring needing at most two rows.
    void Reserve(size_t rings, size_t runs) {
        size_t edges = _profile.Edges().size();
        size_t capPoints = _profile.Points().size();
        size_t capIndices = _profile.CapTriangles().size();
        // Each row has two vertices per edge, and each run has two caps.
        size_t vertices = 2 * rings * 2 * edges + 2 * runs * capPoints;
        _out.vertices.reserve(vertices);
        _out.normals.reserve(vertices);
        _out.uv.reserve(vertices);
        _out.colors.reserve(vertices);
        _out.triangles.reserve(rings * 6 * edges + 2 * runs * capIndices);
    }

    // Rings with their frames and stripe boundaries.
    void Road(const std::vector<Ring>& rings) {
        if (rings.size() < 2 || _profile.Edges().empty()) return;
        // A value Band does not return for a road, so the first interval always writes its
        // starting row.
        long long rowBand = std::numeric_limits<long long>::min();
        uint32_t previousRow = 0;
        for (size_t k = 1; k < rings.size(); ++k) {
            // The midpoint picks the stripe because the interval's ends may lie exactly on a
            // boundary, where rounding could choose either side.
            long long band = Band((rings[k - 1].v + rings[k].v) * 0.5f);
            // A new stripe writes the shared ring again in its own colour. Rings at v = 0, 2 and 4
            // with 2 m stripes give four rows, two of them at v = 2, which makes the edge hard.
            if (band != rowBand) previousRow = Row(rings[k - 1], band);
            if (k == 1) Cap(rings.front(), band, false);
            uint32_t row = Row(rings[k], band);
            Connect(previousRow, row);
            previousRow = row;
            rowBand = band;
        }
        Cap(rings.back(), rowBand, true);
    }

    // Rings with their frames.
    void Opening(const std::vector<Ring>& rings, int firstSegment, int segmentCount) {
        // Needs at least one ring; SampleRuns gives every run one.
        const Vector3 origin = rings.front().position;
        Vector3 heading = rings.back().position - origin;
        heading.y = 0;
        // The run ends straight above or below its start, or where it began, so the chord gives no
        // heading.
        if (Normalize(heading) == Vector3(0)) heading = Vector3(rings.front().forward.x, 0, rings.front().forward.z);
        Engine::Quaternion rotation = Engine::Math::LookRotation(heading, Engine::Math::kUp);
        Engine::Quaternion toLocal = glm::inverse(rotation);
        Vector3 min(std::numeric_limits<float>::max());
        // The negated maximum, since numeric_limits<float>::min() is the smallest positive value,
        // not the lowest.
        Vector3 max(-std::numeric_limits<float>::max());
        for (const Ring& ring : rings)
            for (float x : {_profile.MinX(), _profile.MaxX()}) {
                Vector3 local = toLocal * (ring.Across({x, 0}) - origin);
                min = glm::min(min, local);
                max = glm::max(max, local);
            }
        float lowest = std::numeric_limits<float>::max();
        for (const Ring& ring : rings) lowest = std::min(lowest, ring.position.y);
        // Relative to the origin. With the origin at height 10, the lowest sample at 8, a
        // clearance of 0.5 and a depth of 5, top is -2.5 and min.y is -7.5, so the box spans
        // heights 7.5 down to 2.5. These replace the measured y range.
        float top = lowest - _settings.gapClearance - origin.y;
        min.y = top - std::max(0.0f, _settings.gapDepth);
        max.y = top;
        Vector3 centre = origin + rotation * ((min + max) * 0.5f);
        _out.openings.push_back({firstSegment, segmentCount, centre, rotation, max - min});
    }

private:
    long long Band(float v) const {
        if (_settings.stripeLength <= 0) return 0;
        return static_cast<long long>(std::floor(v / _settings.stripeLength));
    }
    // Testing against 0 rather than 1 also holds for negative odd bands, whose remainder is -1.
    Color BandColor(long long band) const { return band % 2 != 0 ? _settings.stripeColor : _settings.color; }

    // The four vertex lists grow only here, together, so one index fits them all.
    uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv, const Color& color) {
        _out.vertices.push_back(position);
        _out.normals.push_back(normal);
        _out.uv.push_back(uv);
        _out.colors.push_back(color);
        return static_cast<uint32_t>(_out.vertices.size() - 1);
    }

    // Two vertices per profile edge (flat across, smooth along); returns the first.
    uint32_t Row(const Ring& ring, long long band) {
        uint32_t first = static_cast<uint32_t>(_out.vertices.size());
        Color color = BandColor(band);
        for (const TrackMeshProfile::Edge& edge : _profile.Edges())
            for (int point : {edge.from, edge.to})
                AddVertex(ring.Across(_profile.Points()[point]), ring.Direction(edge.normal),
                          {_profile.U()[point], ring.v}, color);
        return first;
    }

    // Joins two rows written by Row, where edge e owns vertices 2e and 2e + 1. With rows at 10 and
    // 18, edge 1 gives a = 12, b = 13, c = 20, d = 21. Both triangles are wound so that cross(b -
    // a, c - a) points along the edge's normal.
    void Connect(uint32_t behind, uint32_t ahead) {
        const auto& edges = _profile.Edges();
        for (size_t e = 0; e < edges.size(); ++e) {
            uint32_t a = behind + 2 * static_cast<uint32_t>(e), b = a + 1;
            uint32_t c = ahead + 2 * static_cast<uint32_t>(e), d = c + 1;
            const uint32_t quad[6] = {a, b, c, b, d, c};
            _out.triangles.insert(_out.triangles.end(), quad, quad + 6);
            if (edges[e].IsSurface())
                for (uint32_t i : quad) _out.surfaceTriangles.push_back(static_cast<int>(i));
        }
    }

    // Caps get vertices of their own because their normals run along the road, not out of its
    // sides.
    void Cap(const Ring& ring, long long band, bool facingForward) {
        const auto& triangles = _profile.CapTriangles();
        if (triangles.empty()) return;
        const auto& points = _profile.Points();
        uint32_t first = static_cast<uint32_t>(_out.vertices.size());
        Vector3 normal = facingForward ? ring.forward : -ring.forward;
        // Skips the closed outline's repeated last point, which the cap triangles do not index.
        for (size_t i = 0; i + 1 < points.size(); ++i)
            AddVertex(ring.Across(points[i]), normal, points[i], BandColor(band));
        for (size_t i = 0; i < triangles.size(); i += 3) {
            uint32_t a = first + static_cast<uint32_t>(triangles[i]);
            uint32_t b = first + static_cast<uint32_t>(triangles[i + 1]);
            uint32_t c = first + static_cast<uint32_t>(triangles[i + 2]);
            if (facingForward)
                _out.triangles.insert(_out.triangles.end(), {a, b, c});
            else
                _out.triangles.insert(_out.triangles.end(), {a, c, b});
        }
    }

    TrackMeshGeometry& _out;
    const TrackMeshProfile& _profile;
    // A copy, since the constructor may raise its stripe length.
    TrackMeshSettings _settings;
};

// A single NaN or infinite coordinate would spread through the running distance into every later
// ring's v.
bool Finite(const Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The samples of a run of enabled segments, or of disabled ones.
struct Run {
    bool enabled;
    int firstSegment;
    int segmentCount;
    std::vector<Ring> rings;
};

std::vector<Run> SampleRuns(const std::vector<Vector3>& points, const std::vector<bool>& flags, int resolution) {
    std::vector<Run> runs;
    // Seven points make two segments. The test for four also keeps size() - 1 from wrapping round
    // on an empty list.
    const int segments = points.size() >= 4 ? static_cast<int>((points.size() - 1) / 3) : 0;
    const float step = 1.0f / static_cast<float>(resolution);
    float travelled = 0;
    Vector3 previous(0);
    bool broken = false;
    for (int i = 0; i < segments; ++i) {
        const Vector3& a = points[3 * i];
        const Vector3& b = points[3 * i + 1];
        const Vector3& c = points[3 * i + 2];
        const Vector3& d = points[3 * i + 3];
        if (!Finite(a) || !Finite(b) || !Finite(c) || !Finite(d)) {
            // Nothing to place: no road, no opening, and the runs on either side stay apart.
            broken = true;
            continue;
        }
        bool enabled = static_cast<size_t>(i) >= flags.size() || flags[static_cast<size_t>(i)];
        if (runs.empty() || runs.back().enabled != enabled || broken) runs.push_back({enabled, i, 0, {}});
        broken = false;
        Run& run = runs.back();
        ++run.segmentCount;
        // After a skipped segment this keeps the jump across it out of the distance.
        if (run.rings.empty()) previous = a;
        for (int j = 0; j <= resolution; ++j) {
            // Exactly 1 at the end, where step * resolution might round off, so the sample meets
            // the next segment's start and Append can merge them.
            float t = j < resolution ? step * static_cast<float>(j) : 1.0f;
            Vector3 position = Bezier::EvaluateSpace(a, b, c, d, t);
            travelled += Engine::Math::Distance(previous, position);
            previous = position;
            Append(run.rings, {position, Bezier::EvaluateVelocity(a, b, c, d, t), travelled});
        }
    }
    return runs;
}

}  // namespace

TrackMeshGeometry TrackMeshGeometry::Build(const std::vector<Vector3>& points, const std::vector<bool>& flags,
                                           const TrackMeshProfile& profile, const TrackMeshSettings& settings) {
    TrackMeshGeometry out;
    Sweep sweep(out, profile, settings);
    std::vector<Run> runs = SampleRuns(points, flags, std::max(1, settings.resolution));
    size_t rings = 0, roads = 0;
    for (Run& run : runs) {
        // Disabled runs need frames too: Opening measures their width along each ring's right.
        AssignFrames(run.rings);
        if (!run.enabled) continue;
        run.rings = WithStripeBoundaries(run.rings, sweep.StripeLength());
        rings += run.rings.size();
        ++roads;
    }
    sweep.Reserve(rings, roads);
    for (const Run& run : runs)
        if (run.enabled)
            sweep.Road(run.rings);
        else
            sweep.Opening(run.rings, run.firstSegment, run.segmentCount);
    return out;
}

}  // namespace Tarvex::TrackBuilder
