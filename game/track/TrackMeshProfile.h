#pragma once
// TrackMeshProfile: a track's cross-section made ready to sweep along the curve, from a
// ProfileShape or the built-in road.
//
// The outline lies in the plane across the track: x to the right of the direction of travel, y up,
// the curve itself at (0, 0). Consecutive points make the edges; an outline whose last point
// repeats its first is closed, and a closed one gets end caps where the road stops. Each edge is
// flat-shaded: its normal is the side that faces out of a closed outline, or up for an open one,
// whichever way round the points were listed (a listing the other way round is reversed).
// Texture u is the shape's UV entry per point when there is one per point, else the distance along
// the outline over its length. Edges of zero length are dropped.
//
// Costs: built once per mesh build; the cap is ear-clipped, quadratic in the outline's points.
#include <vector>

#include "engine/core/Math.h"

namespace Tarvex::TrackBuilder {

class ProfileShape;

class TrackMeshProfile {
public:
    using Vector2 = Engine::Vector2;

    struct Edge {
        int from;
        int to;
        Vector2 normal;  // unit, outward
        // Faces up enough to stand on: part of the collider.
        bool IsSurface() const { return normal.y > 0.5f; }
    };

    // The shape's outline; nothing to sweep (Edges() empty) when it has no edge of length.
    static TrackMeshProfile FromShape(const ProfileShape& shape);
    // A flat road `width` wide with its top at the curve, low kerbs along both edges, and a body
    // `thickness` deep below it. Closed.
    static TrackMeshProfile Road(float width, float thickness, float kerbHeight);

    const std::vector<Vector2>& Points() const { return _points; }
    const std::vector<float>& U() const { return _u; }
    const std::vector<Edge>& Edges() const { return _edges; }
    bool IsClosed() const { return _closed; }
    // Triangles of the cap, three point indices each, counter-clockwise in the outline's plane, so
    // that they face along the direction of travel (the cap where a road ends; reversed where one
    // begins). Empty for an open outline.
    const std::vector<int>& CapTriangles() const { return _cap; }
    // The outline's extent across the track.
    float MinX() const { return _minX; }
    float MaxX() const { return _maxX; }

private:
    TrackMeshProfile(std::vector<Vector2> points, std::vector<float> u);
    void Orient();
    void MakeEdges();
    void MakeCap();

    std::vector<Vector2> _points;
    std::vector<float> _u;
    std::vector<Edge> _edges;
    std::vector<int> _cap;
    bool _closed = false;
    float _minX = 0;
    float _maxX = 0;
};

}  // namespace Tarvex::TrackBuilder
