#pragma once
// Internal to engine/physics; game and app code include Physics.h and the collider and rigid-body headers instead.
// Conversions between the engine's GLM types and Bullet's. Private to engine/physics: no public
// header of the module includes Bullet.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace Engine {

inline btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 ToEngine(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion ToEngine(const btQuaternion& q) { return glm::normalize(Quaternion(q.w(), q.x(), q.y(), q.z())); }

}  // namespace Engine
