/*
 * Works out one vertical angle at creation, then writes it to the main camera once and to the
 * virtual cameras on each update.
 */
#include "game/gameplay/CameraAutoFOV.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace {

// View width and height scale with the tangent of the half angle, not with the angle itself.
float HalfTan(float degrees) { return std::tan(degrees * 0.5f * Engine::Math::kDegToRad); }
float FromHalfTan(float halfTan) { return 2 * std::atan(halfTan) * Engine::Math::kRadToDeg; }

}  // namespace

float CameraAutoFOV::VerticalFOVFor(float aspect) const {
    // With the defaults, 0.577 * 0.5625 = 0.325, about 36 degrees across; at aspect 0.5, 0.325 /
    // 0.5 = 0.65 gives about 66 degrees vertically.
    float horizontal = FromHalfTan(HalfTan(referenceVerticalFOV) * referenceAspectRatio);
    return FromHalfTan(HalfTan(horizontal) / aspect);
}

void CameraAutoFOV::Awake() {
    Engine::Camera& main = *Engine::Handle<Engine::Camera>(Engine::Camera::Main(world()));
    _verticalFOV = VerticalFOVFor(main.Aspect());
    main.fieldOfView = _verticalFOV;
}

void CameraAutoFOV::Update() {
    auto* animation = world().TryGet<Engine::AnimationSystem>();
    if (!animation || _verticalFOV == 0) return;  // no main camera at creation: nothing to keep
    animation->VirtualCameras().ForEach([this](Engine::VirtualCamera& shot) { shot.fieldOfView = _verticalFOV; });
}
