#include "engine/render/CameraView.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Engine {

// The first call of a frame finds the main camera; later ones come when it moved.
const Visibility& CameraView::Refresh(World& world) {
    Visibility& view = world.visibility();
    long long frame = world.time().FrameCount();
    if (view.source.frame != frame) view.source.main = Camera::Main(world);
    const Camera* camera = static_cast<const Camera*>(view.source.main);
    if (!camera) {
        view.source = {frame, nullptr, nullptr, 0};
        view.Forget();
        return view;
    }
    ViewEye eye;
    eye.position = camera->transform().Position();
    eye.rotation = camera->transform().Rotation();
    eye.halfHeight = camera->FieldOfView() * 0.5f * Math::kDegToRad;
    eye.halfWidth = std::atan(std::tan(eye.halfHeight) * camera->Aspect());
    eye.farDistance = camera->farClipPlane;
    // After the reads: the pose is fresh, so the camera's next move changes the version.
    view.source = {frame, camera, &camera->transform(), camera->transform().PoseVersion()};
    view.Observe(eye);
    return view;
}

}  // namespace Engine
