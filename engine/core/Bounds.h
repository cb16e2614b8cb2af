#pragma once
// An axis-aligned box: culling and sorting in the renderer, collider bounds in physics.
#include <algorithm>

#include "engine/core/Math.h"

namespace Engine {

struct Bounds {
    Vector3 min{0};
    Vector3 max{0};

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Extents() const { return (max - min) * 0.5f; }
    void Encapsulate(const Vector3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The box around this box after `m` moved it.
    Bounds Transformed(const Matrix4& m) const {
        Vector3 center = Vector3(m * Vector4(Center(), 1));
        Vector3 e = Extents();
        Vector3 extents = glm::abs(Vector3(m[0])) * e.x + glm::abs(Vector3(m[1])) * e.y + glm::abs(Vector3(m[2])) * e.z;
        return {center - extents, center + extents};
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace Engine
