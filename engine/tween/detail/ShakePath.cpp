/*
 * Builds a random list of offsets around zero and blends between them. The constructor makes every
 * random draw, deriving each direction from the one before, so the order of draws decides the
 * shape. At then only reads the stored points, and equal progress gives equal offsets.
 */
#include "engine/tween/detail/ShakePath.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

Vector3 RandomDirection(Random& random) {
    // An even height and an even angle spread directions evenly over the sphere.
    float z = random.Range(-1.f, 1.f);
    float angle = random.Range(0.f, 360.f) * Math::kDegToRad;
    float ring = std::sqrt(std::max(0.f, 1 - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

Vector3 Perpendicular(const Vector3& unit) {
    // A helper nearly parallel to the input would give a cross product too short to normalize
    // reliably.
    const Vector3& helper = std::abs(unit.x) < 0.9f ? Math::kRight : Math::kUp;
    return Math::Normalize(glm::cross(unit, helper));
}

// The reverse of `previous`, turned by up to `randomness` degrees towards a random side.
Vector3 NextDirection(Random& random, const Vector3& previous, float randomness) {
    Vector3 back = -previous;
    Vector3 side = Math::AngleAxis(random.Range(0.f, 360.f), back) * Perpendicular(back);
    return Math::AngleAxis(random.Range(-randomness, randomness), side) * back;
}

}  // namespace

ShakePath::ShakePath(Random& random, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    if (vibrato <= 0) return;
    randomness = std::clamp(randomness, 0.f, 180.f);
    _points.reserve(static_cast<size_t>(vibrato));
    Vector3 direction = RandomDirection(random);
    for (int i = 0; i < vibrato; ++i) {
        if (i > 0) direction = NextDirection(random, direction, randomness);
        float amplitude = fadeOut ? static_cast<float>(vibrato - i) / static_cast<float>(vibrato) : 1.f;
        _points.push_back(direction * strength * amplitude);
    }
}

Vector3 ShakePath::At(float progress) const {
    if (_points.empty()) return Vector3(0);
    size_t legs = _points.size() + 1;
    float along = std::clamp(progress, 0.f, 1.f) * static_cast<float>(legs);
    // With three points there are four legs: progress 0.625 gives along 2.5, so leg 2, halfway
    // from _points[1] to _points[2]. Progress 1 would give leg 4, so it is held at leg 3 with f =
    // 1.
    size_t leg = std::min(static_cast<size_t>(along), legs - 1);
    float f = along - static_cast<float>(leg);
    Vector3 from = leg == 0 ? Vector3(0) : _points[leg - 1];
    Vector3 to = leg == legs - 1 ? Vector3(0) : _points[leg];
    return from * (1 - f) + to * f;
}

}  // namespace Engine
