/*
 * Sizes a Bullet sphere from the stored radius, which SetRadius updates before it calls
 * ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/BulletMath.h"

namespace Engine {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) const {
    // A mirrored scale still gives a positive size: radius 0.5 at scale (-3, 1, 2) becomes 1.5.
    Vector3 s = glm::abs(scale);
    return std::make_unique<btSphereShape>(std::abs(_radius) * std::max({s.x, s.y, s.z}));
}

}  // namespace Engine
