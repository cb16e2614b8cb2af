#pragma once
// A polyline to draw: points, a width and a colour that run from the first point to the last,
// in world space or in the space of its object. Plain data that code and scene data fill and the
// renderer reads while the component is enabled; nothing here needs a GL context. Setting points
// allocates only when the count grows beyond what the line held before.
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

class LineRenderer : public Script<LineRenderer> {
public:
    int PositionCount() const { return static_cast<int>(positions.size()); }
    // New points start at the origin; points beyond the count are dropped.
    void SetPositionCount(int count);
    // Checked: IndexError outside [0, PositionCount()).
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);
    // Replaces every point; the count becomes the number given.
    void SetPositions(std::span<const Vector3> points);
    const std::vector<Vector3>& Positions() const { return positions; }

    // Point `index` in world space, whichever space the line is kept in.
    Vector3 WorldPosition(int index) const;
    // Width and colour at `t` from 0 (first point) to 1 (last point).
    float WidthAt(float t) const { return Math::Lerp(startWidth, endWidth, t); }
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("positions", positions);
        v.Field("useWorldSpace", useWorldSpace);
        v.Field("startWidth", startWidth);
        v.Field("endWidth", endWidth);
        v.Field("startColor", startColor);
        v.Field("endColor", endColor);
    }

    std::vector<Vector3> positions;
    // True: points are world positions; false: they are in this object's local space.
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor;
    Color endColor;
};

}  // namespace Engine
