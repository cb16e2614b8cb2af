/*
 * Moves a shot's transform towards its follow and look-at targets, once per frame number.
 * UpdatePose sets the position first and then aims from the new position, so the two steps cannot
 * be swapped. Enabling registers the shot with the AnimationSystem and clears _settled, which
 * makes the next update jump rather than glide.
 */
#include "engine/render/VirtualCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"

namespace Engine {

namespace {

// Share of the remaining gap to close in `deltaTime`: the gap shrinks by e every `damping` seconds.
float Closing(float damping, float deltaTime) { return damping > 0 ? 1 - std::exp(-deltaTime / damping) : 1; }

Vector3 HeadingOf(const Transform& target) {
    Vector3 forward = target.Forward();
    forward.y = 0;
    return forward;
}

}  // namespace

CameraPose VirtualCamera::Pose() const {
    const Transform& self = transform();
    return {self.Position(), self.Rotation(), fieldOfView};
}

void VirtualCamera::OnEnable() {
    world().Get<AnimationSystem>().VirtualCameras().Add(*this);
    _settled = false;
}

void VirtualCamera::OnDisable() {
    // TryGet lets a shot be disabled in a world that has no AnimationSystem.
    if (auto* system = world().TryGet<AnimationSystem>()) system->VirtualCameras().Remove(*this);
}

void VirtualCamera::UpdatePose(float deltaTime) {
    long long frame = world().time().FrameCount();
    if (_updatedFrame == frame) return;
    _updatedFrame = frame;
    Transform& self = transform();
    if (Transform* target = follow.Get()) {
        Vector3 offset =
            followSpace == FollowSpace::Heading ? Math::LookRotation(HeadingOf(*target)) * followOffset : followOffset;
        // Example: damping 0.5 and a step of 0.5 seconds close 1 - 1/e, about 0.63 of the gap. Two
        // half steps close as much as one whole step, so the glide towards a still target does not
        // depend on the frame rate.
        float closing = _settled ? Closing(positionDamping, deltaTime) : 1;
        self.SetPosition(Math::Lerp(self.Position(), target->Position() + offset, closing));
    }
    if (Transform* target = lookAt.Get()) {
        Vector3 direction = target->Position() + lookAtOffset - self.Position();
        if (Math::Normalize(direction) != Vector3(0)) {  // standing on the point: keep the last aim
            float closing = _settled ? Closing(rotationDamping, deltaTime) : 1;
            self.SetRotation(Math::Slerp(self.Rotation(), Math::LookRotation(direction), closing));
        }
    }
    _settled = true;
}

}  // namespace Engine
