/*
 * Builds the Bullet box and requests a rebuild when the size changes.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/detail/BulletMath.h"

namespace Engine {

void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const {
    // btBoxShape takes half extents: size 2 at scale -3 gives 3.
    return std::make_unique<btBoxShape>(ToBullet(glm::abs(_size * scale) * 0.5f));
}

}  // namespace Engine
