#include "game/track/TrackMeshProfile.h"

#include <algorithm>
#include <cmath>

#include "game/track/ProfileShape.h"

namespace Tarvex::TrackBuilder {

using Engine::Vector2;

namespace {

// Twice the signed area of triangle (a, b, c): positive when counter-clockwise.
float Cross(const Vector2& a, const Vector2& b, const Vector2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// The right-hand side of travelling from `from` to `to`: outward on a counter-clockwise outline.
Vector2 RightNormal(const Vector2& from, const Vector2& to) {
    Vector2 d = to - from;
    return Engine::Math::Normalize(Vector2(d.y, -d.x));
}

constexpr float kKerbWidth = 0.15f;

}  // namespace

TrackMeshProfile::TrackMeshProfile(std::vector<Vector2> points, std::vector<float> u)
    : _points(std::move(points)), _u(std::move(u)) {
    _closed = _points.size() >= 4 && _points.front() == _points.back();
    Orient();
    MakeEdges();
    MakeCap();
    for (const Vector2& p : _points) {
        _minX = std::min(_minX, p.x);
        _maxX = std::max(_maxX, p.x);
    }
}

TrackMeshProfile TrackMeshProfile::FromShape(const ProfileShape& shape) {
    std::vector<float> u = shape.UV;
    if (u.size() != shape.Points.size()) {
        // No usable u per point: spread it along the outline.
        u.assign(shape.Points.size(), 0);
        for (size_t i = 1; i < u.size(); ++i) u[i] = u[i - 1] + glm::distance(shape.Points[i - 1], shape.Points[i]);
        float total = u.empty() ? 0 : u.back();
        if (total > 0)
            for (float& value : u) value /= total;
    }
    return TrackMeshProfile(shape.Points, std::move(u));
}

TrackMeshProfile TrackMeshProfile::Road(float width, float thickness, float kerbHeight) {
    float half = width * 0.5f;
    float inner = half - std::min(kKerbWidth, half * 0.5f);
    std::vector<Vector2> points{{-half, -thickness},  {half, -thickness},  {half, kerbHeight},
                                {inner, kerbHeight},  {inner, 0},          {-inner, 0},
                                {-inner, kerbHeight}, {-half, kerbHeight}, {-half, -thickness}};
    ProfileShape shape;
    shape.Points = std::move(points);
    return FromShape(shape);
}

void TrackMeshProfile::Orient() {
    bool reversed = false;
    if (_closed) {
        float area = 0;
        for (size_t i = 0; i + 1 < _points.size(); ++i)
            area += _points[i].x * _points[i + 1].y - _points[i + 1].x * _points[i].y;
        reversed = area < 0;
    } else if (!_points.empty()) {
        // The right-hand normals, weighted by edge length, sum to (yn - y0, x0 - xn): an outline
        // listed from left to right faces down on the whole.
        reversed = _points.front().x < _points.back().x;
    }
    if (!reversed) return;
    std::reverse(_points.begin(), _points.end());
    std::reverse(_u.begin(), _u.end());
}

void TrackMeshProfile::MakeEdges() {
    for (int i = 0; i + 1 < static_cast<int>(_points.size()); ++i) {
        if (_points[i] == _points[i + 1]) continue;
        _edges.push_back({i, i + 1, RightNormal(_points[i], _points[i + 1])});
    }
}

void TrackMeshProfile::MakeCap() {
    if (!_closed) return;
    // Ear clipping of the outline without its repeated last point.
    std::vector<int> remaining(_points.size() - 1);
    for (int i = 0; i < static_cast<int>(remaining.size()); ++i) remaining[i] = i;
    while (remaining.size() >= 3) {
        const size_t n = remaining.size();
        bool clipped = false;
        for (size_t k = 0; k < n && !clipped; ++k) {
            int a = remaining[(k + n - 1) % n], b = remaining[k], c = remaining[(k + 1) % n];
            float turn = Cross(_points[a], _points[b], _points[c]);
            if (std::abs(turn) <= 1e-12f) {
                // A point on the line through its neighbours (or on one of them) adds no area.
                remaining.erase(remaining.begin() + static_cast<long>(k));
                clipped = true;
                break;
            }
            if (turn < 0) continue;  // reflex
            bool empty = true;
            for (int other : remaining)
                if (other != a && other != b && other != c && _points[other] != _points[a] &&
                    _points[other] != _points[b] && _points[other] != _points[c] &&
                    InTriangle(_points[other], _points[a], _points[b], _points[c]))
                    empty = false;
            if (!empty) continue;
            _cap.insert(_cap.end(), {a, b, c});
            remaining.erase(remaining.begin() + static_cast<long>(k));
            clipped = true;
        }
        if (!clipped) break;  // a self-crossing outline: leave the rest of the cap open
    }
}

}  // namespace Tarvex::TrackBuilder
