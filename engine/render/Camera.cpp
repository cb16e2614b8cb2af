/*
 * Supplies a camera's lens values and matrices and converts points between world, viewport and
 * screen. The projection matrix and ScreenToWorldPoint both go through FieldOfView and Aspect, so
 * a brain's shot or a set aspect changes them alike. Main searches the world for the camera to
 * use.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Screen.h"

namespace Engine {

float Camera::FieldOfView() const {
    const CameraBrain* brain = GetComponent<CameraBrain>();
    return brain && brain->IsActiveAndEnabled() && brain->HasPose() ? brain->FieldOfView() : fieldOfView;
}

float Camera::Aspect() const { return _aspect > 0 ? _aspect : Screen::Of(world()).Aspect(); }
int Camera::PixelWidth() const { return Screen::Of(world()).Width(); }
int Camera::PixelHeight() const { return Screen::Of(world()).Height(); }

Matrix4 Camera::WorldToCameraMatrix() const {
    // Scale is left out, so a scaled object does not stretch the view.
    Matrix4 cameraToWorld = glm::translate(Matrix4(1), transform().Position()) * glm::mat4_cast(transform().Rotation());
    return glm::inverse(cameraToWorld);
}

Matrix4 Camera::ProjectionMatrix() const {
    // Left-handed, so z grows ahead of the camera, with depth from -1 to 1 after the divide by w.
    return glm::perspectiveLH_NO(FieldOfView() * Math::kDegToRad, Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = WorldToCameraMatrix() * Vector4(world, 1);
    Vector4 clip = ProjectionMatrix() * view;
    Vector2 ndc = Vector2(clip) / clip.w;
    // z is the distance along the view axis, not the projected depth, because ScreenToWorldPoint
    // needs that distance to reverse the conversion.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 viewport = WorldToViewportPoint(world);
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    // Half the height of the view at that distance: 60 degrees and z = 10 give tan(30°) * 10,
    // about 5.77.
    float halfHeight = std::tan(FieldOfView() * 0.5f * Math::kDegToRad) * screen.z;
    float halfWidth = halfHeight * Aspect();
    // Pixels become -1 to 1 across the view: at a width of 800, x = 600 gives 0.5.
    float ndcX = screen.x / static_cast<float>(PixelWidth()) * 2 - 1;
    float ndcY = screen.y / static_cast<float>(PixelHeight()) * 2 - 1;
    return transform().Position() + transform().Rotation() * Vector3(ndcX * halfWidth, ndcY * halfHeight, screen.z);
}

Camera* Camera::Main(const World& world) {
    // Searched afresh on each call, so a changed tag or active flag counts at once.
    for (auto& object : world.Objects()) {
        if (!object->ActiveInHierarchy() || !object->CompareTag("MainCamera")) continue;
        for (auto& component : object->Components())
            if (auto* camera = FastCast<Camera>(component.get()); camera && camera->IsActiveAndEnabled()) return camera;
    }
    return nullptr;
}

}  // namespace Engine
