#pragma once
// A capsule collider around `center`: `height` from end to end (caps included) along the local
// axis `direction` (0 x, 1 y, 2 z), `radius` round it. Defaults: radius 0.5, height 2, along y.
// A height below twice the radius makes a sphere. The radius takes the larger scale of the two
// other axes.
#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider final : public Script<CapsuleCollider, Collider> {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    // Throws InvalidOperationError unless `direction` is 0, 1 or 2.
    void SetDirection(int direction);

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v.Field("radius", _radius);
        v.Field("height", _height);
        v.Field("direction", _direction);
    }

protected:
    void Validate() const override;
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2;
    int _direction = 1;
};

}  // namespace Engine
