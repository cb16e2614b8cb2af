/*
 * Fills a track sample by evaluating position, derivatives and curvature at one shared local
 * parameter.
 */
#include "game/track/PointInfo.h"

#include <cmath>

#include "game/track/Bezier.h"

namespace Tarvex::TrackBuilder {

PointInfo::PointInfo(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c,
                     const Engine::Vector3& d, float t, bool enabled)
    : Time(t), Enabled(enabled) {
    // Time 2.25 samples at 0.25; -0.25 stays negative and extrapolates before the start anchor.
    float local = std::fmod(t, 1.0f);
    Position = Bezier::EvaluateSpace(a, b, c, d, local);
    Velocity = Bezier::EvaluateVelocity(a, b, c, d, local);
    Acceleration = Bezier::EvaluateAcceleration(a, b, c, d, local);
    Curvature = Bezier::EvaluateCurvature(a, b, c, d, local);
}

}  // namespace Tarvex::TrackBuilder
