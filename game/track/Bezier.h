#pragma once
// The cubic Bezier of one track segment: start anchor a, controls b and c, end anchor d. Single
// precision, summed in a fixed order so that tables built here match tables built anywhere else.
// The parameter is not clamped: values outside [0, 1] extrapolate the cubic.
#include "engine/core/Math.h"

namespace Tarvex::TrackBuilder {

struct Bezier {
    using Vector3 = Engine::Vector3;

    // The point at parameter t. Inline: tables sample it thousands of times per track.
    static Vector3 EvaluateSpace(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
        Weights w(t);
        return ((a * w.w0 + b * w.w1) + c * w.w2) + d * w.w3;
    }
    // The four points' weights at parameter t, as EvaluateSpace applies them (for samplers that
    // work on one coordinate of many samples at a time and must keep its bits).
    struct Weights {
        float w0, w1, w2, w3;
        explicit Weights(float t) {
            float u = 1 - t;
            float u2 = u * u;
            float t2 = t * t;
            w0 = u * u2;
            w1 = 3 * u2 * t;
            w2 = t2 * 3 * u;
            w3 = t2 * t;
        }
    };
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
