#pragma once
// Track: the path a character runs along, a chain of cubic Bezier segments stored as one list of
// points, as a plain value owned by a TrackInfo and stored with the level.
//
// Layout: anchor, control, control, anchor, ... Anchor k is point 3k; segment i is points 3i to
// 3i+3, and neighbouring segments share their anchor. A well-formed track has 3 × segments + 1
// points, at least 4. Points are offsets from the owner's world position.
//
// Track time runs from 0 up to (not including) the segment count: its floor is the segment, its
// fraction the Bezier parameter.
//
// The arc-length table (`LUT`) and `_length` are a cache: only EvaluateParameters writes them (also
// through Length when `_length` is 0). Edits change the points and leave the cache describing the
// old curve until the next EvaluateParameters. `_length` stops at each segment's last sample, so it
// is a little shorter than the curve.
//
// Lookups (GetTimeFromDistance, GetDistanceFromTime) find the first table interval, in table order,
// whose ends enclose the value. On a table whose key never falls (what EvaluateParameters builds:
// times rising, distances never falling, NaN only as a suffix once a point is not finite) that is a
// binary search, O(log entries); the table knows its shape from when it was set (LUTTable), and one
// set by hand or stored in another shape is scanned from its first entry. No allocation either way.
//
// Errors: every index goes through checked access and throws Engine::IndexError outside its list
// (a point, a segment, a track time outside [0, segments), an empty table). Nothing is logged.
// Edits are all or nothing: an edit that throws leaves the track as it was.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "game/track/LUTElement.h"
#include "game/track/LUTTable.h"
#include "game/track/PointInfo.h"

namespace Tarvex::TrackBuilder {

class Track {
public:
    using Vector3 = Engine::Vector3;

    // An empty track, the state scene data fills in.
    Track() = default;
    // One straight segment from `centre` to two units along +z, controls 0.5 and 1.5 along.
    explicit Track(const Vector3& centre);

    // ---- model and arc length

    // Point `i`, by value. Checked.
    Vector3 operator[](int i) const;
    int PointCount() const { return static_cast<int>(_points.size()); }
    // (points − 4) / 3 + 1, truncating: 0 for 0 or 1 point, 1 for 2 to 4.
    int SegmentCount() const { return (PointCount() - 4) / 3 + 1; }
    // The cached length; when it is 0, rebuilds the table at 32 samples per segment first.
    float Length();

    // Points 3i .. 3i+3. Checked.
    std::array<Vector3, 4> GetPointsInSegment(int i) const;
    // The curve at track time `t`. IndexError for t < 0, t >= segments, or NaN.
    Vector3 EvaluateTime(float t) const;
    // Measures the track at `resolution` samples per segment (parameters 0, 1/r, ..., (r−1)/r) into
    // `_length`, and when `calculateLUT` rebuilds `LUT` with one entry per sample. A resolution
    // below 1 measures nothing (length 0, empty table).
    void EvaluateParameters(int resolution = 32, bool calculateLUT = true);
    // Distance along the track to track time, interpolated in the first enclosing table interval;
    // outside every interval, dx / total length. IndexError on an empty table.
    float GetTimeFromDistance(float dx) const;
    // Track time to distance, the mirror image; outside every interval, tx × total length.
    float GetDistanceFromTime(float tx) const;
    // Track time of the sample (resolution per segment, the end anchor excluded) nearest to `pos`,
    // the earliest on a tie; 0 for no segments or a resolution below 1. No owner offset applied.
    float EvaluateNearestTimeOnCurve(const Vector3& pos, int resolution = 64) const;
    // The same search, returning the sample point (zero when there is none).
    Vector3 EvaluateNearestPointOnCurve(const Vector3& pos, int resolution = 64) const;

    // ---- editing (for track tools; none of these touches the cached length and table)

    bool AutoSetControlPoints() const { return _autoSetControlPoints; }
    // Switching it on re-places every control point; switching it off leaves them.
    void SetAutoSetControlPoints(bool value);
    // Appends a segment ending at `anchor`: its first control mirrors the previous control through
    // the last anchor, its second is halfway between that and `anchor`. Enabled. No auto placement.
    // A track stored without flags gets its flags first (all enabled), so there is one per segment.
    void AddSegment(const Vector3& anchor);
    // Moves point `i`. An anchor carries its two controls along; a control turns its partner across
    // the anchor (keeping the partner's distance) so the tangent stays continuous.
    void MovePoint(int i, const Vector3& pos);
    // Splits segment `index` at a new anchor `pos`; the first half is enabled, the second keeps the
    // old flag. Places the new anchor's controls (and the previous anchor's under auto placement).
    // A track stored without flags gets its flags first, as AddSegment does.
    void SplitSegment(const Vector3& pos, int index);
    // Removes the anchor at point `anchorIndex`, merging its two segments (or dropping the end
    // segment). A one-segment track is left alone.
    void DeleteSegment(int anchorIndex);
    void ToggleSegmentStatus(int segmentIndex);
    // Resets every flag to enabled unless there is exactly one per segment.
    void RebuildSegmentStatus();
    // Flag `i`; a track without flags gets them rebuilt first.
    bool GetSegmentStatus(int i);

    // ---- sampling (for track tools)

    // The record at anchor `i` that starts segment `i` (Time 0, enabled). The last anchor has none.
    PointInfo GetPointFromAnchorIndex(int i) const;
    // Rebuilds the table at `resolution`, then samples every enabled segment `resolution` times and
    // every disabled one twice (times i and i + 1, both at its start anchor, not enabled).
    // NullReferenceError when the track has no flags, IndexError when it has too few.
    std::vector<PointInfo> EvaluateAll(int resolution = 16);
    // Points every `spacing` units along the curve, starting at point 0, walking each segment in
    // steps of about 1 / (estimated length × resolution × 10). A segment that gets no step (zero
    // length, resolution 0) is skipped. std::invalid_argument, rather than a walk that never ends,
    // when spacing is not positive, a segment needs 2^24 steps or more (from 1 on, 1 + 2^-24 rounds
    // back to 1), or spacing is too small to subtract from the distance of one step.
    std::vector<Vector3> EvaluatePoints(float spacing, float resolution = 1) const;

    // Stored with the level in this order.
    template <class V>
    void Reflect(V& v) {
        v.Field("_points", _points);
        v.Field("_autoSetControlPoints", _autoSetControlPoints);
        v.Field("LUT", LUT.StoredRows());
        v.Field("_length", _length);
        v.Field("_segmentStatus", _segmentStatus);
        LUT.Recheck();  // a table read from scene data: learn its shape
    }

    // The arc-length table: as measured, times rising, distances never falling, first entry (0, 0).
    LUTTable LUT;

private:
    void AutoSetAllControlPoints();
    void AutoSetAnchorControlPoints(int anchorIndex);
    void AutoSetEndsControls();
    void AutoSetAffectedControlPoints(int index);

    struct Sample {
        float time;
        Vector3 point;
    };
    Sample NearestSample(const Vector3& pos, int resolution) const;
    // Index of the first table interval whose ends enclose `value` under `key`, or -1.
    long long EnclosingInterval(float LUTElement::*key, float value) const;
    long long SearchedInterval(float LUTElement::*key, float value) const;
    long long ScannedInterval(float LUTElement::*key, float value) const;
    // A track stored without flags gets one enabled flag per segment before an edit adds one.
    void EnsureFlags();
    float Remapped(long long interval, float LUTElement::*from, float LUTElement::*to, float value) const;
    bool StoredFlag(int segment) const;

    std::vector<Vector3> _points;
    bool _autoSetControlPoints = false;
    float _length = 0;
    // One flag per segment, true for enabled. An empty list stands for a track stored without flags.
    std::vector<bool> _segmentStatus;
    // Where the last table search ended: the runner asks about a point just past the last one every
    // frame, so the search first tries that interval and the next (checked as the search would
    // decide, so the answer is the same).
    mutable size_t _lastInterval = 0;
};

}  // namespace Tarvex::TrackBuilder
