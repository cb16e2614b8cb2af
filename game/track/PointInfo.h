#pragma once
// One sample of a track for track tools: where the curve is, how it moves and bends there, and
// whether its segment is enabled.
#include "engine/core/Math.h"

namespace Tarvex::TrackBuilder {

struct PointInfo {
    float Time = 0;                   // the time given, unchanged
    Engine::Vector3 Position{0};      // point on the segment
    Engine::Vector3 Velocity{0};      // first derivative with respect to the parameter
    Engine::Vector3 Acceleration{0};  // second derivative
    float Curvature = 0;              // signed curvature of the horizontal projection
    bool Enabled = false;

    PointInfo() = default;
    // Samples segment (a, b, c, d) at the fraction of `t` (its remainder by 1, sign following t):
    // any whole `t` describes the start anchor.
    PointInfo(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c, const Engine::Vector3& d,
              float t, bool enabled);

    template <class V>
    void Reflect(V& v) {
        v.Field("Time", Time);
        v.Field("Position", Position);
        v.Field("Velocity", Velocity);
        v.Field("Acceleration", Acceleration);
        v.Field("Curvature", Curvature);
        v.Field("Enabled", Enabled);
    }
};

}  // namespace Tarvex::TrackBuilder
