#pragma once
// The cubic Bezier of one track segment: start anchor a, controls b and c, end anchor d. Single
// precision, summed in a fixed order so that tables built here match tables built anywhere else.
// The parameter is not clamped: values outside [0, 1] extrapolate the cubic.
#include "engine/core/Math.h"

namespace Tarvex::TrackBuilder {

struct Bezier {
    using Vector3 = Engine::Vector3;

    // The point at parameter t.
    static Vector3 EvaluateSpace(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t);
    // First derivative with respect to t.
    static Vector3 EvaluateVelocity(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t);
    // Second derivative with respect to t.
    static Vector3 EvaluateAcceleration(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                        float t);
    // Signed curvature of the curve seen from above (x-z plane, y ignored); negative when a curve
    // heading along +z bends towards +x. NaN where the horizontal velocity vanishes.
    static float EvaluateCurvature(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t);
};

}  // namespace Tarvex::TrackBuilder
