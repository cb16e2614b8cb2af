/*
 * Builds a Bullet capsule from radius, height and axis, and requests a rebuild after each setter.
 * SetDirection checks its value before storing it, so a bad one leaves the collider unchanged;
 * Validate repeats the check for a direction that was set another way.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/physics/detail/BulletMath.h"

namespace Engine {

static void CheckDirection(int direction) {
    if (direction < 0 || direction > 2)
        throw InvalidOperationError("CapsuleCollider direction " + std::to_string(direction) +
                                    " is none of 0 (x), 1 (y), 2 (z)");
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    CheckDirection(direction);
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::Validate() const { CheckDirection(_direction); }

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
    Vector3 s = glm::abs(scale);
    int axis = _direction;
    // The modulo picks the two axes across the capsule: for axis 2 they are 0 and 1.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Radius 0.5 and height 2 along y at scale (1, 3, 2) give radius 1 and a straight part of 6 -
    // 2 = 4.
    float radius = std::abs(_radius) * across;
    // Bullet's height is the straight part between the caps.
    float straight = std::max(0.0f, std::abs(_height) * s[axis] - 2 * radius);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, straight);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, straight);
        default: return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

}  // namespace Engine
