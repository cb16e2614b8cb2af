/*
 * Treats track points as spheres that a ray can hit, and finds where a ray meets a plane so that a
 * point can be moved there. A handle's index is its point's index in the track, and its radius
 * follows from that, so Pick needs the full list in track order.
 */
#include "app/editor/TrackHandles.h"

#include <cmath>

namespace TrackHandles {

using Engine::Vector3;

float RadiusOf(int point) { return point % 3 == 0 ? kAnchorRadius : kControlRadius; }

std::vector<Vector3> Positions(const Tarvex::TrackBuilder::Track& track, const Vector3& origin) {
    std::vector<Vector3> positions;
    for (int i = 0; i < track.PointCount(); ++i) positions.push_back(origin + track[i]);
    return positions;
}

std::optional<int> Pick(const Ray& ray, const std::vector<Vector3>& handles) {
    std::optional<int> best;
    float bestMiss = 0, bestAlong = 0;
    for (int i = 0; i < static_cast<int>(handles.size()); ++i) {
        Vector3 offset = handles[i] - ray.origin;
        float along = glm::dot(offset, ray.direction);
        if (along <= 0) continue;  // behind the camera
        // The miss is measured in radii, so 0.35 off centre counts as 0.5 for an anchor and about
        // 0.78 for a control point. This needs a ray direction of unit length.
        float miss = Engine::Math::Magnitude(offset - ray.direction * along) / RadiusOf(i);
        if (miss > 1) continue;
        if (!best || miss < bestMiss - 1e-4f || (std::abs(miss - bestMiss) <= 1e-4f && along < bestAlong)) {
            best = i;
            bestMiss = miss;
            bestAlong = along;
        }
    }
    return best;
}

std::optional<Vector3> OnPlane(const Ray& ray, const Vector3& point, const Vector3& normal) {
    float facing = glm::dot(ray.direction, normal);
    if (std::abs(facing) < 1e-4f) return std::nullopt;
    float along = glm::dot(point - ray.origin, normal) / facing;
    if (along <= 0) return std::nullopt;
    return ray.origin + ray.direction * along;
}

}  // namespace TrackHandles
