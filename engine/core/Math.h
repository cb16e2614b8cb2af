#pragma once
// Vector, rotation and colour types and the engine's geometric conventions.
//
// Conventions (every interface of the engine and the game follows them):
// - Left-handed axes: +x right, +y up, +z forward. Distances in metres, angles in degrees.
// - Euler angles (x, y, z) rotate z degrees about z, then x about x, then y about y, all about
//   world axes: q = qy * qx * qz.
// - LookRotation(forward, up) gives the rotation whose +z is `forward` and whose +y is as close
//   to `up` as possible; a zero `forward` gives the identity.
// - Normalising a vector whose length is not above 1e-5 gives the zero vector.
// - Screen positions are pixels, origin bottom left, y up.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Red, green, blue and alpha as floats from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color Lerp(const Color& x, const Color& y, float t);
};

namespace Math {

inline constexpr float kNormalizeEpsilon = 1e-5f;
inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline const Vector3 kForward{0, 0, 1};
inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kRight{1, 0, 0};

Vector3 Normalize(const Vector3& v);
Vector2 Normalize(const Vector2& v);
float Magnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);

Quaternion Identity();
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// Angles in degrees, each in [0, 360), such that Euler(EulerAngles(q)) == q.
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
// Rotation by a then by b (b applied in world space after a): b * a.
Quaternion Compose(const Quaternion& first, const Quaternion& then);
// Smallest angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

float Clamp01(float v);
float Lerp(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// Exponential-feeling approach used by damped followers; reaches the target, never overshoots.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float deltaTime);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace Math
}  // namespace Engine
