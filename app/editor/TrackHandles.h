#pragma once
// TrackHandles: the track's points as handles in the 3D view, picked by a ray and dragged on a
// plane. Anchors are bigger than control points; a ray picks the handle it passes nearest to the
// centre of, among those it passes through. Plain maths.
#include <optional>
#include <vector>

#include "app/editor/OrbitCamera.h"
#include "game/track/Track.h"

namespace TrackHandles {

inline constexpr float kAnchorRadius = 0.7f;
inline constexpr float kControlRadius = 0.45f;

float RadiusOf(int point);
// The world positions of the track's points.
std::vector<Engine::Vector3> Positions(const Tarvex::TrackBuilder::Track& track, const Engine::Vector3& origin);
// The point whose handle the ray passes through, nearest its centre (then nearest the camera).
std::optional<int> Pick(const Ray& ray, const std::vector<Engine::Vector3>& handles);
// Where the ray meets the plane through `point` with `normal`; nothing when it runs along it.
std::optional<Engine::Vector3> OnPlane(const Ray& ray, const Engine::Vector3& point, const Engine::Vector3& normal);

}  // namespace TrackHandles
