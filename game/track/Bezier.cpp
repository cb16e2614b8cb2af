/*
 * Evaluates a cubic Bezier's derivatives in closed form as weighted sums of its four points, then
 * combines the two into a curvature.
 */
#include "game/track/Bezier.h"

#include <cmath>
#include <limits>

namespace Tarvex::TrackBuilder {

using Engine::Vector3;

Vector3 Bezier::EvaluateVelocity(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    float t2 = t * t;
    // The four weights sum to 0, so coincident points give no velocity; at t = 0 they are -3, 3,
    // 0, 0, which is 3(b - a).
    float ka = 6 * t - 3 * t2 - 3;
    float kb = 9 * t2 - 12 * t + 3;
    float kc = 6 * t - 9 * t2;
    float kd = 3 * t2;
    return ((a * ka + b * kb) + c * kc) + d * kd;
}

Vector3 Bezier::EvaluateAcceleration(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    return ((a * (6 - 6 * t) + b * (18 * t - 12)) + c * (6 - 18 * t)) + d * (6 * t);
}

float Bezier::EvaluateCurvature(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    Vector3 v = EvaluateVelocity(a, b, c, d, t);
    Vector3 w = EvaluateAcceleration(a, b, c, d, t);
    float numerator = v.x * w.z - v.z * w.x;
    float denominator = std::pow(v.x * v.x + v.z * v.z, 1.5f);
    // The power can also underflow to 0 for tiny nonzero speeds, which then give NaN too.
    if (denominator == 0) return std::numeric_limits<float>::quiet_NaN();
    return numerator / denominator;
}

}  // namespace Tarvex::TrackBuilder
