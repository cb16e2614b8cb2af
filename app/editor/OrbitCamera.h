#pragma once
// OrbitCamera: the editor's free camera, turning round a target point: orbit (yaw and pitch),
// pan (the target moves across the view) and zoom (the distance shrinks or grows by a factor).
// Mouse: left drag on empty space orbits, right or middle drag pans, the wheel zooms. Touch: one
// finger orbits, two pan and pinch. Plain maths: it only places a transform.
#include "engine/core/Math.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

struct Ray {
    Engine::Vector3 origin;
    Engine::Vector3 direction;  // unit length
};

class OrbitCamera {
public:
    Engine::Vector3 target{0};
    float yaw = 0;     // degrees about +y; 0 looks along +z
    float pitch = 60;  // degrees down, 5 to 89
    float distance = 40;

    // Looks at the middle of the box from `low` to `high` from behind its start, far enough to see it.
    void Frame(const Engine::Vector3& low, const Engine::Vector3& high);
    // By screen pixels dragged.
    void Orbit(float dx, float dy);
    void Pan(float dx, float dy);
    // Distance times `factor` (below 1 comes closer), kept between 1 and 2000.
    void Zoom(float factor);

    void ApplyTo(Engine::Transform& transform) const;
    Engine::Vector3 Position() const;

    // The ray from the camera through a screen point (pixels from the bottom left).
    static Ray Through(const Engine::Camera& camera, Engine::Vector2 screen);
};
