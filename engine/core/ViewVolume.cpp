#include "engine/core/ViewVolume.h"

#include <cmath>

namespace Engine {

namespace {

constexpr float kQuarterTurn = 1.5707963267948966f;

}  // namespace

ViewVolume::ViewVolume(const ViewEye& eye, float widening, float margin) {
    auto add = [&](const Vector3& local, float beyond) {
        Vector3 normal = eye.rotation * local;
        _normals[_count] = normal;
        _limits[_count] = glm::dot(normal, eye.position) + beyond;
        ++_count;
    };
    // A side plane through the eye leaning `angle` off the forward axis towards `axis`, both ways.
    auto sides = [&](const Vector3& axis, float angle) {
        if (angle >= kQuarterTurn) return false;
        float c = std::cos(angle), s = std::sin(angle);
        add(axis * c - Math::kForward * s, margin);
        add(-axis * c - Math::kForward * s, margin);
        return true;
    };
    bool closed = sides(Math::kRight, eye.halfWidth + widening);
    closed = sides(Math::kUp, eye.halfHeight + widening) && closed;
    // Behind the eye only while the sides keep everything seen in front of it, turned or not.
    if (closed) add(-Math::kForward, margin);
    // Beyond the far corners' distance: a turned camera's far face reaches that far forward.
    float tanWidth = std::tan(eye.halfWidth), tanHeight = std::tan(eye.halfHeight);
    float reach = eye.farDistance * std::sqrt(1 + tanWidth * tanWidth + tanHeight * tanHeight);
    if (std::isfinite(reach)) add(Math::kForward, reach + margin);
}

bool ViewVolume::Reaches(const Vector3& center, float radius) const {
    for (int i = 0; i < _count; ++i)
        if (glm::dot(_normals[i], center) > _limits[i] + radius) return false;
    return true;
}

}  // namespace Engine
