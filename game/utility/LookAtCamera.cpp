#include "game/utility/LookAtCamera.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/CameraView.h"

namespace Tarvex::Utility {

using namespace Engine;

namespace {

// The rotation whose +z points along `forward` and whose +y is as close to `up` as possible: what
// Math::LookRotation gives, up to rounding. Each axis is scaled by one reciprocal square root (the
// two are independent, so they overlap), and the quaternion of an orthonormal basis is a unit one
// without a second normalisation. Math::LookRotation keeps its own bits: the runner, the camera
// and the track's mesh are built with it. No forward, or a forward along `up`, goes to it.
Quaternion FacingRotation(const Vector3& forward, const Vector3& up) {
    constexpr float kSmallest = Math::kNormalizeEpsilon * Math::kNormalizeEpsilon;
    Vector3 side = glm::cross(up, forward);
    float forwardSquared = glm::dot(forward, forward);
    float sideSquared = glm::dot(side, side);
    if (forwardSquared <= kSmallest || sideSquared <= kSmallest * forwardSquared)
        return Math::LookRotation(forward, up);
    Vector3 z = forward * (1 / std::sqrt(forwardSquared));
    Vector3 x = side * (1 / std::sqrt(sideSquared));
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

// Whether two directions are within LookAtCamera::kTolerance of each other (without a root).
bool WithinTolerance(const Vector3& a, const Vector3& b) {
    static const float kCosSquared = [] {
        float c = std::cos(LookAtCamera::kTolerance * Math::kDegToRad);
        return c * c;
    }();
    float along = glm::dot(a, b);
    return along > 0 && along * along >= kCosSquared * glm::dot(a, a) * glm::dot(b, b);
}

constexpr float kPieceReach = 1.5f;  // a glint around its parent, with room

}  // namespace

void LookAtCamera::Start() {
    _original = transform().Rotation();
    _turned = false;  // a copy of a live object starts afresh
    _gate.Arm(transform());
}

void LookAtCamera::LateUpdate() {
    Transform& self = transform();
    // Seen against the parent, which the turn does not move; a root is its own anchor.
    if (!_gate.Open(world(), self.Parent() ? *self.Parent() : self, kPieceReach)) return;
    const Visibility& view = CameraView::Of(world());
    if (!view.HasEye()) throw NullReferenceError("no main camera to look at");
    if (worldUp == Vector3(0)) worldUp = Math::kUp;
    Inputs now{self.Parent() ? self.Parent()->Rotation() : Math::Identity(), worldUp, additionalRotation,
               KeepOriginalRotation};
    Vector3 facing = view.Eye().position - self.PositionThroughLocals();
    if (_turned && now == _last && self.LocalRotation() == _written && WithinTolerance(facing, _facing)) return;
    if (!_turned || now.additionalRotation != _last.additionalRotation || now.keepOriginal != _last.keepOriginal)
        _after = (KeepOriginalRotation ? _original : Math::Identity()) * Math::Euler(additionalRotation);
    // The parent's world rotation is a unit one: its conjugate is its inverse.
    _written = glm::conjugate(now.parentRotation) * (FacingRotation(facing, worldUp) * _after);
    self.SetLocalRotation(_written);
    _last = now;
    _facing = facing;
    _turned = true;
}

}  // namespace Tarvex::Utility
