/*
 * Turns drags and zoom factors into a target, two angles and a distance, from which the camera's
 * position and rotation are worked out on demand. Orbit, Pan and Zoom change only those fields, so
 * a view moves once ApplyTo writes them to its transform. Through goes the other way, from a
 * screen point to a ray.
 */
#include "app/editor/OrbitCamera.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {

constexpr float kDegreesPerPixel = 0.3f;
constexpr float kPanPerPixel = 0.0015f;  // of the distance

}  // namespace

void OrbitCamera::Frame(const Engine::Vector3& low, const Engine::Vector3& high) {
    target = (low + high) * 0.5f;
    // The lower limit keeps a box of no size from putting the camera on its target.
    distance = std::clamp(Engine::Math::Distance(low, high) * 1.1f, 5.0f, 2000.0f);
}

void OrbitCamera::Orbit(float dx, float dy) {
    yaw += dx * kDegreesPerPixel;
    pitch = std::clamp(pitch - dy * kDegreesPerPixel, 5.0f, 89.0f);
}

void OrbitCamera::Pan(float dx, float dy) {
    Engine::Quaternion rotation = Engine::Math::Euler(pitch, yaw, 0);
    // Scaling by the distance keeps a drag's effect on screen alike near and far: 100 pixels move
    // the target 6 units at distance 40.
    target += (rotation * Engine::Math::kRight * -dx + rotation * Engine::Math::kUp * -dy) * distance * kPanPerPixel;
}

void OrbitCamera::Zoom(float factor) { distance = std::clamp(distance * factor, 1.0f, 2000.0f); }

Engine::Vector3 OrbitCamera::Position() const {
    return target - Engine::Math::Euler(pitch, yaw, 0) * Engine::Math::kForward * distance;
}

void OrbitCamera::ApplyTo(Engine::Transform& transform) const {
    transform.SetPositionAndRotation(Position(), Engine::Math::Euler(pitch, yaw, 0));
}

Ray OrbitCamera::Through(const Engine::Camera& camera, Engine::Vector2 screen) {
    Engine::Vector3 near = camera.ScreenToWorldPoint(Engine::Vector3(screen, 1));
    Engine::Vector3 far = camera.ScreenToWorldPoint(Engine::Vector3(screen, 2));
    return {near, Engine::Math::Normalize(far - near)};
}
