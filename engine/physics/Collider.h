#pragma once
// Colliders: the shapes that physics collides, that triggers detect and that ray casts hit.
//
// A collider without an enabled Rigidbody on its object or above it is static: it stays where its
// transform is and follows the transform when that is moved by hand. Below a Rigidbody it belongs
// to that body (the nearest one up): solid boxes, spheres and capsules become parts of the body's
// compound shape; triggers, and solid meshes of kinematic bodies, move with the body without
// adding to its mass. A solid mesh cannot move with a dynamic body: it is refused with an error
// in the log. `center` is in the collider's local space; the transform's lossy scale scales the
// shape (the absolute value per axis; meshes are mirrored by negative scales).
//
// Enabling the collider (or activating its object) adds it to the world's Physics; disabling it,
// deactivating or destroying its object removes it and ends its contacts (see Physics.h).
// Changes of the shape's settings, of the trigger flag, of the parents or of the lossy scale
// rebuild its Bullet side: cheap for one collider, not meant for every frame.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/physics/detail/SimulationSlot.h"

class btCollisionShape;

namespace Engine {

class Rigidbody;

class Collider : public Behaviour {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);

    // The Rigidbody this collider belongs to; nullptr when it is static or not simulated.
    Rigidbody* AttachedRigidbody() const;
    // The world box around the shape as its transform stands now; an empty box at the
    // transform's position while the collider is not simulated.
    Bounds WorldBounds() const;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("isTrigger", _isTrigger);
        v.Field("center", _center);
        v.Handler("SetTrigger", &Collider::SetTrigger);
    }

protected:
    Collider() = default;
    Collider(const Collider&) = default;

    void OnEnable() override;
    void OnDisable() override;

    // Derived classes call this when a setting of their shape changed.
    void ShapeChanged();
    // Throws InvalidOperationError when the settings cannot make a shape; a collider that fails
    // it does not join the simulation.
    virtual void Validate() const {}
    // Boxes, spheres and capsules can be parts of a dynamic body; triangle meshes cannot.
    virtual bool IsConvex() const { return true; }
    // The shape for the lossy scale `scale`, around the collider's centre; nullptr when there is
    // nothing to collide with (a mesh without triangles).
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const = 0;

private:
    friend class Physics;
    friend class ContactTracker;

    bool _isTrigger = false;
    Vector3 _center{0};
    SimulationSlot<ColliderState> _state;
};

}  // namespace Engine
