#pragma once
// A box collider: `size` along the local axes, around `center`. Default 1 x 1 x 1.
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Script<BoxCollider, Collider> {
public:
    Vector3 Size() const { return _size; }
    void SetSize(const Vector3& size);

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v.Field("size", _size);
    }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

private:
    Vector3 _size{1};
};

}  // namespace Engine
