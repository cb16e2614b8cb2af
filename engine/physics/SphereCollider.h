#pragma once
// A sphere collider of `radius` around `center`, default 0.5. A non-uniform scale takes its
// largest axis.
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider final : public Script<SphereCollider, Collider> {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v.Field("radius", _radius);
    }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

private:
    float _radius = 0.5f;
};

}  // namespace Engine
