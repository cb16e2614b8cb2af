/*
 * Picks the live virtual camera each late update and puts this object at its pose. When the choice
 * changes, BeginShot decides between a cut and a blend, and LateUpdate then plays the blend out
 * over `blendTime`. With no live camera the object stays where it is.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"

namespace Engine {

namespace {

// Flat at both ends, so a blend starts and stops gently: 0.25 gives about 0.156 and 0.5 gives 0.5.
float EaseInOut(float t) { return t * t * (3 - 2 * t); }

// The highest priority wins; among equals the one enabled last, as the roster keeps enabling order.
VirtualCamera* ChooseLive(ComponentRoster<VirtualCamera>& cameras) {
    VirtualCamera* best = nullptr;
    cameras.ForEach([&best](VirtualCamera& camera) {
        if (!best || camera.priority >= best->priority) best = &camera;
    });
    return best;
}

CameraPose Blend(const CameraPose& from, const CameraPose& to, float weight) {
    return {Math::Lerp(from.position, to.position, weight), Math::Slerp(from.rotation, to.rotation, weight),
            Math::Lerp(from.fieldOfView, to.fieldOfView, weight)};
}

}  // namespace

void CameraBrain::LateUpdate() {
    const Time& time = world().time();
    float deltaTime = ignoreTimeScale ? time.UnscaledDeltaTime() : time.DeltaTime();
    auto& cameras = world().Get<AnimationSystem>().VirtualCameras();
    // Cameras that are not live are updated too, so one that takes over has a current pose.
    cameras.ForEach([deltaTime](VirtualCamera& camera) { camera.UpdatePose(deltaTime); });

    VirtualCamera* live = ChooseLive(cameras);
    // If a destroyed camera has no successor, both sides are null and BeginShot is skipped;
    // `_following` stays true, so the next shot still cuts.
    if (live != _live.Get()) BeginShot(live);
    if (!live) return;

    CameraPose shot = live->Pose();
    if (_blending) {
        _blendElapsed += deltaTime;
        float progress = blendTime > 0 ? Math::Clamp01(_blendElapsed / blendTime) : 1;
        // `shot` is read anew each frame, so the blend ends on a moving camera without a jump.
        _pose = Blend(_blendFrom, shot, EaseInOut(progress));
        _blending = progress < 1;
    } else {
        _pose = shot;
    }
    _hasPose = true;
    transform().SetPositionAndRotation(_pose.position, _pose.rotation);
}

void CameraBrain::BeginShot(VirtualCamera* live) {
    // Must be worked out before `_live` is overwritten below.
    bool lost = _following && !_live;  // destroyed, as a level's shots go with their level
    _live = live;
    _following = live != nullptr;
    _blending = live && _hasPose && blendTime > 0 && !lost;
    // `_pose` may itself be partway through a blend, so a change then carries on from what is on
    // view.
    _blendFrom = _pose;
    _blendElapsed = 0;
}

}  // namespace Engine
