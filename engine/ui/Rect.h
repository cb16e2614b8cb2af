/*
 * Plain value type shared by layout, hit areas and sprite regions; the far edges and the centre
 * are derived from corner and size on each call.
 */
#pragma once
// An axis-aligned rectangle: position of its lower left corner and its size.
#include "engine/core/Math.h"

namespace Engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    // Nothing is reordered: a max below min gives a negative size, and such a rectangle contains
    // no point.
    static Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= xMax() && p.y <= yMax(); }

    // Exact float comparison; Text uses it to notice that its box changed.
    friend bool operator==(const Rect&, const Rect&) = default;

    template <class V>
    void Reflect(V& v) {
        v.Field("x", x);
        v.Field("y", y);
        v.Field("width", width);
        v.Field("height", height);
    }
};

}  // namespace Engine
