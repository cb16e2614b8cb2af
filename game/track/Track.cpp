#include "game/track/Track.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Errors.h"
#include "game/track/Bezier.h"
#include "game/track/FloatExtension.h"

namespace Tarvex::TrackBuilder {

using Engine::Vector3;
using Engine::Math::Distance;
using Engine::Math::Magnitude;
using Engine::Math::Normalize;

namespace {

// 1 / resolution, or 0 when there are no samples to space (avoids dividing by zero).
float StepOf(int resolution) { return resolution >= 1 ? 1.0f / static_cast<float>(resolution) : 0.0f; }

constexpr float kTooManyDivisions = 16777216.0f;  // 2^24

Vector3 Evaluate(const std::array<Vector3, 4>& s, float t) { return Bezier::EvaluateSpace(s[0], s[1], s[2], s[3], t); }

// Math::Distance's value, inline for the samplers below, which take thousands of steps per track.
float Step(const Vector3& from, const Vector3& to) { return glm::length(from - to); }

// A block of one segment's samples measured together: the points and the squared steps between
// them in flat arrays, which the compiler can work on several lanes at a time. Each lane does what
// Bezier::EvaluateSpace and Step do for one sample, in the same order, so every bit is the same;
// only the running sum, which the caller keeps, has to go one sample after another.
class SampleSteps {
public:
    static constexpr int kBlock = 256;

    // Samples first .. first + count - 1 (parameter step × j), each measured from the one before
    // it, the first from `previous`. Returns the last sample, the start of the next block.
    Vector3 Measure(const std::array<Vector3, 4>& s, float step, int first, int count, const Vector3& previous) {
        _x[0] = previous.x, _y[0] = previous.y, _z[0] = previous.z;
        for (int k = 0; k < count; ++k) {
            const Bezier::Weights w(step * static_cast<float>(first + k));
            _x[k + 1] = ((s[0].x * w.w0 + s[1].x * w.w1) + s[2].x * w.w2) + s[3].x * w.w3;
            _y[k + 1] = ((s[0].y * w.w0 + s[1].y * w.w1) + s[2].y * w.w2) + s[3].y * w.w3;
            _z[k + 1] = ((s[0].z * w.w0 + s[1].z * w.w1) + s[2].z * w.w2) + s[3].z * w.w3;
        }
        for (int k = 0; k < count; ++k) {
            float dx = _x[k] - _x[k + 1];
            float dy = _y[k] - _y[k + 1];
            float dz = _z[k] - _z[k + 1];
            _squared[k] = (dx * dx + dy * dy) + dz * dz;  // glm::dot's order
        }
        return Vector3(_x[count], _y[count], _z[count]);
    }
    // The step to sample k of the last block, as glm::length measures it.
    float Length(int k) const { return std::sqrt(_squared[k]); }

private:
    float _x[kBlock + 1], _y[kBlock + 1], _z[kBlock + 1];
    float _squared[kBlock];
};

// The segment that track time `t` falls in; NaN has none.
long long SegmentOf(float t) {
    float segment = std::floor(t);
    if (std::isnan(segment)) throw Engine::IndexError("track time nan is outside the track");
    return static_cast<long long>(std::clamp(segment, -1e18f, 1e18f));
}

std::array<Vector3, 4> SegmentPoints(const std::vector<Vector3>& points, long long segment) {
    long long first = 3 * segment;
    return {Engine::At(points, first), Engine::At(points, first + 1), Engine::At(points, first + 2),
            Engine::At(points, first + 3)};
}

}  // namespace

// ---------------------------------------------------------------- model and arc length

Track::Track(const Vector3& centre)
    : _points{centre, centre + Engine::Math::kForward * 0.5f, centre + Engine::Math::kForward * 1.5f,
              centre + Engine::Math::kForward * 2.0f},
      _segmentStatus{true} {}

Vector3 Track::operator[](int i) const { return Engine::At(_points, i); }

float Track::Length() {
    if (_length != 0) return _length;
    EvaluateParameters(32, true);
    return _length;
}

std::array<Vector3, 4> Track::GetPointsInSegment(int i) const { return SegmentPoints(_points, i); }

Vector3 Track::EvaluateTime(float t) const {
    return Evaluate(SegmentPoints(_points, SegmentOf(t)), std::fmod(t, 1.0f));
}

void Track::EvaluateParameters(int resolution, bool calculateLUT) {
    if (calculateLUT) LUT.clear();
    _length = 0;
    if (SegmentCount() < 1) return;
    if (calculateLUT && resolution >= 1) LUT.reserve(static_cast<size_t>(SegmentCount()) * resolution);
    // Summed in a local: a member could be overwritten by the rows' stores, as far as the compiler
    // knows, and would be stored and reloaded at every step.
    float length = 0;
    const float step = StepOf(resolution);
    SampleSteps steps;
    for (int segment = 0; segment < SegmentCount(); ++segment) {
        const std::array<Vector3, 4> s = GetPointsInSegment(segment);
        Vector3 previous = s[0];
        for (int first = 0; first < resolution; first += SampleSteps::kBlock) {
            const int count = std::min(SampleSteps::kBlock, resolution - first);
            previous = steps.Measure(s, step, first, count, previous);
            for (int k = 0; k < count; ++k) {
                length = length + steps.Length(k);
                if (calculateLUT)
                    LUT.emplace_back(step * static_cast<float>(first + k) + static_cast<float>(segment), length);
            }
        }
    }
    _length = length;
}

long long Track::EnclosingInterval(float LUTElement::*key, float value) const {
    return LUT.SortedBy(key) ? SearchedInterval(key, value) : ScannedInterval(key, value);
}

long long Track::ScannedInterval(float LUTElement::*key, float value) const {
    for (size_t i = 0; i + 1 < LUT.size(); ++i)
        if (FloatExtension::Between(value, LUT[i].*key, LUT[i + 1].*key)) return static_cast<long long>(i);
    return -1;
}

long long Track::SearchedInterval(float LUTElement::*key, float value) const {
    // The first entry not below `value`: entries before it are below, so the only interval that can
    // enclose `value` and come first is the one ending there (or interval 0 when it starts there).
    // NaN entries compare as "not below" and, being a suffix, keep the search ordered.
    const size_t n = LUT.size();
    if (n < 2) return -1;
    // The interval before the first entry not below `value`, when that entry is the one after the
    // last interval's start or the next one's: no halving needed.
    for (size_t i = _lastInterval; i < _lastInterval + 2 && i + 1 < n; ++i)
        if (LUT[i].*key < value && !(LUT[i + 1].*key < value)) {
            _lastInterval = i;
            if (FloatExtension::Between(value, LUT[i].*key, LUT[i + 1].*key)) return static_cast<long long>(i);
            return -1;
        }
    // Halving without a branch to mispredict: the comparison picks the half by a conditional move,
    // and both possible next probes are fetched while it is decided.
    const LUTElement* base = LUT.data();
    for (size_t count = n; count > 1; count -= count / 2) {
        size_t half = count / 2;
        __builtin_prefetch(base + half / 2);
        __builtin_prefetch(base + half + half / 2);
        base = base[half].*key < value ? base + half : base;
    }
    size_t first = static_cast<size_t>(base - LUT.data()) + (base->*key < value ? 1 : 0);
    size_t i = first > 0 ? first - 1 : 0;
    if (i + 1 < n) _lastInterval = i;
    if (i + 1 < n && FloatExtension::Between(value, LUT[i].*key, LUT[i + 1].*key)) return static_cast<long long>(i);
    return -1;
}

float Track::Remapped(long long interval, float LUTElement::*from, float LUTElement::*to, float value) const {
    const LUTElement& start = LUT[static_cast<size_t>(interval)];
    const LUTElement& end = LUT[static_cast<size_t>(interval) + 1];
    return FloatExtension::Remap(value, start.*from, end.*from, start.*to, end.*to);
}

float Track::GetTimeFromDistance(float dx) const {
    float total = Engine::At(LUT, static_cast<long long>(LUT.size()) - 1).Distance;
    long long interval = EnclosingInterval(&LUTElement::Distance, dx);
    if (interval < 0) return dx / total;
    return Remapped(interval, &LUTElement::Distance, &LUTElement::Time, dx);
}

float Track::GetDistanceFromTime(float tx) const {
    float total = Engine::At(LUT, static_cast<long long>(LUT.size()) - 1).Distance;
    long long interval = EnclosingInterval(&LUTElement::Time, tx);
    if (interval < 0) return tx * total;
    return Remapped(interval, &LUTElement::Time, &LUTElement::Distance, tx);
}

namespace {

// How far `pos` is from the box of a segment's control points, less what rounding can move an
// evaluated sample out of it: a Bezier segment stays inside its control points' hull, so none of
// its samples is nearer.
float NearestPossible(const std::array<Vector3, 4>& s, const Vector3& pos) {
    Vector3 low = glm::min(glm::min(s[0], s[1]), glm::min(s[2], s[3]));
    Vector3 high = glm::max(glm::max(s[0], s[1]), glm::max(s[2], s[3]));
    Vector3 outside = glm::max(Vector3(0), glm::max(low - pos, pos - high));
    Vector3 reach = glm::max(glm::abs(low), glm::abs(high));
    float scale = std::max({std::abs(pos.x), std::abs(pos.y), std::abs(pos.z), reach.x, reach.y, reach.z});
    return glm::length(outside) - (1e-3f + 1e-5f * scale);
}

// The segment's samples t = step × j, j = 0 .. resolution − 1, against the best so far: a sample
// replaces it only when strictly nearer, so the earliest of equals stays.
void NearestInSegment(const std::array<Vector3, 4>& s, int segment, const Vector3& pos, int resolution, float& bestTime,
                      Vector3& bestPoint, float& bestDistance) {
    float step = StepOf(resolution);
    for (int j = 0; j < resolution; ++j) {
        float t = step * static_cast<float>(j);
        Vector3 p = Evaluate(s, t);
        float d = Step(pos, p);
        if (d < bestDistance) {
            bestTime = t + static_cast<float>(segment);
            bestPoint = p;
            bestDistance = d;
        }
    }
}

}  // namespace

// Every sample of every segment, in order, as always; but a segment that cannot hold a sample as
// near as the nearest of the most promising segment (by its box) is passed over. The winner is
// no further than that, and so is every sample that could tie with it, so the same sample wins.
Track::Sample Track::NearestSample(const Vector3& pos, int resolution) const {
    Sample best{0, Vector3(0)};
    float bestDistance = std::numeric_limits<float>::max();
    const int segments = SegmentCount();
    if (segments < 1) return best;
    int promising = 0;
    float promisingBound = std::numeric_limits<float>::max();
    for (int i = 0; i < segments; ++i)
        if (float bound = NearestPossible(GetPointsInSegment(i), pos); bound < promisingBound) {
            promising = i;
            promisingBound = bound;
        }
    Sample ignored = best;
    float limit = std::numeric_limits<float>::max();
    NearestInSegment(GetPointsInSegment(promising), promising, pos, resolution, ignored.time, ignored.point, limit);
    for (int i = 0; i < segments; ++i) {
        std::array<Vector3, 4> s = GetPointsInSegment(i);
        if (NearestPossible(s, pos) > limit) continue;
        NearestInSegment(s, i, pos, resolution, best.time, best.point, bestDistance);
    }
    return best;
}

float Track::EvaluateNearestTimeOnCurve(const Vector3& pos, int resolution) const {
    return NearestSample(pos, resolution).time;
}

Vector3 Track::EvaluateNearestPointOnCurve(const Vector3& pos, int resolution) const {
    return NearestSample(pos, resolution).point;
}

// ---------------------------------------------------------------- editing

void Track::SetAutoSetControlPoints(bool value) {
    if (value == _autoSetControlPoints) return;
    if (value) AutoSetAllControlPoints();  // first, so that a malformed track is left as it was
    _autoSetControlPoints = value;
}

void Track::AddSegment(const Vector3& anchor) {
    const long long n = PointCount();
    Vector3 last = Engine::At(_points, n - 1);
    Vector3 before = Engine::At(_points, n - 2);
    Vector3 control = (last + last) - before;
    EnsureFlags();
    _points.push_back(control);
    _points.push_back((anchor + control) * 0.5f);
    _points.push_back(anchor);
    _segmentStatus.push_back(true);
}

void Track::MovePoint(int i, const Vector3& pos) {
    Vector3 old = Engine::At(_points, i);
    _points[i] = pos;
    const long long n = PointCount();
    if (i % 3 == 0) {  // an anchor carries its controls along
        Vector3 delta = pos - old;
        if (i + 1 < n) _points[i + 1] = _points[i + 1] + delta;
        if (i - 1 >= 0) _points[i - 1] = _points[i - 1] + delta;
        return;
    }
    bool beforeAnchor = (i + 1) % 3 == 0;
    long long anchor = beforeAnchor ? i + 1 : i - 1;
    long long partner = beforeAnchor ? i + 2 : i - 2;
    if (partner < 0 || partner >= n) return;  // the track's first and last controls have no partner
    float dist = Magnitude(_points[anchor] - _points[partner]);
    Vector3 direction = Normalize(_points[anchor] - pos);
    _points[partner] = _points[anchor] + direction * dist;
}

void Track::SplitSegment(const Vector3& pos, int index) {
    const long long at = 3LL * index + 2;
    Engine::CheckIndex(at, PointCount() + 1LL, "insertion point");
    const long long flags = _segmentStatus.empty() ? SegmentCount() : static_cast<long long>(_segmentStatus.size());
    Engine::CheckIndex(index, flags + 1, "segment flag insertion");
    EnsureFlags();
    _points.insert(_points.begin() + at, {Vector3(0), pos, Vector3(0)});
    _segmentStatus.insert(_segmentStatus.begin() + index, true);
    int newAnchor = static_cast<int>(at) + 1;
    if (_autoSetControlPoints)
        AutoSetAffectedControlPoints(newAnchor);
    else
        AutoSetAnchorControlPoints(newAnchor);
}

void Track::DeleteSegment(int anchorIndex) {
    if (SegmentCount() == 1) return;
    const long long n = PointCount();
    const long long anchor = anchorIndex;
    const long long first = anchor == 0 ? 0 : anchor == n - 1 ? n - 3 : anchor - 1;
    const long long flag = (anchor - 4) / 3 + 1;
    Engine::CheckIndex(first, n, "point");
    Engine::CheckIndex(first + 2, n, "point");
    Engine::CheckIndex(flag, static_cast<long long>(_segmentStatus.size()), "segment flag");
    _points.erase(_points.begin() + first, _points.begin() + first + 3);
    _segmentStatus.erase(_segmentStatus.begin() + flag);
}

void Track::EnsureFlags() {
    if (_segmentStatus.empty()) RebuildSegmentStatus();
}

void Track::ToggleSegmentStatus(int segmentIndex) {
    Engine::CheckIndex(segmentIndex, static_cast<long long>(_segmentStatus.size()), "segment flag");
    _segmentStatus[segmentIndex] = !_segmentStatus[segmentIndex];
}

void Track::RebuildSegmentStatus() {
    const size_t segments = static_cast<size_t>(SegmentCount());
    if (_segmentStatus.size() == segments) return;
    _segmentStatus.assign(segments, true);
}

bool Track::GetSegmentStatus(int i) {
    EnsureFlags();
    Engine::CheckIndex(i, static_cast<long long>(_segmentStatus.size()), "segment flag");
    return _segmentStatus[i];
}

void Track::AutoSetAnchorControlPoints(int anchorIndex) {
    const long long n = PointCount();
    const long long index = anchorIndex;
    Vector3 anchor = Engine::At(_points, index);
    Vector3 direction(0);
    float neighbourDistances[2] = {0, 0};
    if (index - 3 >= 0) {
        Vector3 offset = _points[index - 3] - anchor;
        direction = direction + Normalize(offset);
        neighbourDistances[0] = Magnitude(offset);
    }
    if (index + 3 < n) {
        Vector3 offset = _points[index + 3] - anchor;
        direction = direction - Normalize(offset);
        neighbourDistances[1] = -Magnitude(offset);
    }
    direction = Normalize(direction);
    for (int k = 0; k < 2; ++k) {
        long long control = index - 1 + 2 * k;  // before the anchor, then after it
        if (control >= 0 && control < n) _points[control] = anchor + direction * neighbourDistances[k] * 0.5f;
    }
}

void Track::AutoSetEndsControls() {
    const long long n = PointCount();
    Engine::CheckIndex(2, n, "point");
    _points[1] = (_points[0] + _points[2]) * 0.5f;
    _points[n - 2] = (_points[n - 1] + _points[n - 3]) * 0.5f;
}

void Track::AutoSetAllControlPoints() {
    // The ends need a segment's worth of points: refuse before anything moves.
    Engine::CheckIndex(2, PointCount(), "point");
    for (int anchor = 0; anchor < PointCount(); anchor += 3) AutoSetAnchorControlPoints(anchor);
    AutoSetEndsControls();
}

void Track::AutoSetAffectedControlPoints(int index) {
    const long long n = PointCount();
    for (long long anchor = index - 3LL; anchor < index + 3LL; anchor += 3)
        if (anchor >= 0 && anchor < n) AutoSetAnchorControlPoints(static_cast<int>(anchor));
}

// ---------------------------------------------------------------- sampling

PointInfo Track::GetPointFromAnchorIndex(int i) const {
    std::array<Vector3, 4> s = GetPointsInSegment(i);
    return PointInfo(s[0], s[1], s[2], s[3], 0, true);
}

bool Track::StoredFlag(int segment) const {
    if (_segmentStatus.empty()) throw Engine::NullReferenceError("track has no segment flags");
    Engine::CheckIndex(segment, static_cast<long long>(_segmentStatus.size()), "segment flag");
    return _segmentStatus[segment];
}

std::vector<PointInfo> Track::EvaluateAll(int resolution) {
    EvaluateParameters(resolution, true);
    std::vector<PointInfo> records;
    float step = StepOf(resolution);
    for (int i = 0; i < SegmentCount(); ++i) {
        bool enabled = StoredFlag(i);
        std::array<Vector3, 4> s = GetPointsInSegment(i);
        if (enabled) {
            for (int j = 0; j < resolution; ++j)
                records.emplace_back(s[0], s[1], s[2], s[3], step * static_cast<float>(j) + static_cast<float>(i),
                                     true);
        } else {
            records.emplace_back(s[0], s[1], s[2], s[3], static_cast<float>(i), false);
            records.emplace_back(s[0], s[1], s[2], s[3], static_cast<float>(i + 1), false);
        }
    }
    return records;
}

std::vector<Vector3> Track::EvaluatePoints(float spacing, float resolution) const {
    if (!(spacing > 0)) throw std::invalid_argument("EvaluatePoints needs a positive spacing");
    std::vector<Vector3> result{Engine::At(_points, 0)};
    Vector3 previous = result.front();
    float travelled = 0;
    for (int i = 0; i < SegmentCount(); ++i) {
        std::array<Vector3, 4> s = GetPointsInSegment(i);
        float controlNet = Distance(s[0], s[1]) + Distance(s[1], s[2]) + Distance(s[2], s[3]);
        float estimatedLength = controlNet * 0.5f + Distance(s[0], s[3]);
        float divisions = std::ceil(estimatedLength * resolution * 10);
        if (!(divisions >= 1)) continue;  // nothing to walk: a segment of coincident points, or no density
        // From 2^24 steps on a single-precision t stops advancing once it reaches 1.
        if (divisions >= kTooManyDivisions) throw std::invalid_argument("EvaluatePoints: sampling too dense to walk");
        float step = 1 / divisions;
        float t = 0;
        do {
            t = t + step;
            Vector3 p = Evaluate(s, t);
            travelled = travelled + Distance(previous, p);
            while (travelled >= spacing) {
                float overshoot = travelled - spacing;
                if (!(overshoot < travelled))
                    throw std::invalid_argument("EvaluatePoints: spacing too small for this track's extent");
                Vector3 point = p + Normalize(previous - p) * overshoot;
                result.push_back(point);
                travelled = overshoot;
                previous = point;
            }
            previous = p;
        } while (t <= 1);
    }
    return result;
}

}  // namespace Tarvex::TrackBuilder
