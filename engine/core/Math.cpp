/*
 * Builds, combines and takes apart vectors and rotations, and eases values over time. Normalize is
 * the base: AngleAxis and LookRotation go through it, and Euler is built from AngleAxis.
 * EulerAngles undoes Euler by reading the product's matrix, so the multiplication order in one
 * fixes the matrix entries used in the other. Smoothing keeps no state here; the caller holds the
 * velocity between calls.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Color Color::Lerp(const Color& x, const Color& y, float t) {
    t = Math::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

namespace Math {

Vector3 Normalize(const Vector3& v) {
    float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : Vector3(0);
}

Vector2 Normalize(const Vector2& v) {
    float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : Vector2(0);
}

float Magnitude(const Vector3& v) { return glm::length(v); }
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDegToRad, Normalize(axis));
}

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

static float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added, which must read as 0
    // to stay below 360.
    return w >= 360.0f ? 0.0f : w;
}

Vector3 EulerAngles(const Quaternion& q) {
    // glm matrices are column-major: m[col][row]. For M = Ry * Rx * Rz, M(1,2) = -sin x.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the entry just past 1, where asin gives NaN.
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold z into y
        // With x near 90 or -90 the y and z turns share an axis, so only their combination can be
        // read; with z taken as 0, column 0 is (cos y, 0, -sin y).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 z = Normalize(forward);
    if (z == Vector3(0)) return Identity();
    Vector3 x = Normalize(glm::cross(up, z));
    if (x == Vector3(0)) {  // forward parallel to up: any perpendicular right will do
        // A forward close to vertical is crossed with kRight instead of kUp, since a nearly
        // parallel axis would leave almost nothing to normalise.
        x = Normalize(glm::cross(std::abs(z.y) < 0.9f ? kUp : kRight, z));
    }
    Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion Compose(const Quaternion& first, const Quaternion& then) { return then * first; }

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence abs; min keeps rounding from taking acos out of its
    // range.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Angles under about 0.16 degrees read as 0.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
// Also works for a falling range: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. Equal ends give 0
// rather than a division by zero.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Critically damped spring (Game Programming Gems 4, 1.10).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x), the decay over this step.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // Needs the old velocity, so it must be computed before velocity is overwritten.
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    if ((target - current > 0.0f) == (result > target)) {  // overshoot: stop at the target
        result = target;
        velocity = 0;
    }
    return result;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

}  // namespace Math
}  // namespace Engine
