#pragma once
// A rigid body: puts its object under the control of physics.
//
// Dynamic (the default): gravity, forces, contacts and drag move it, and after each physics
// step its pose is written to its transform. A transform moved by hand (or by a moving parent)
// moves the body there before the next step, keeping its velocity. Kinematic: the body follows
// its transform, pushes dynamic bodies and reports contacts, but nothing moves it.
//
// The body's shape is made of the colliders on its object and below it (see Collider.h); its
// centre of mass is the object's origin. Its mass is spread over its solid colliders by volume
// for the rotational inertia. Adding, enabling or activating a Rigidbody at run time gives it the
// colliders on its object and below it; removing or disabling it turns them static again.
//
// Units: velocities in metres per second, angular velocities in degrees per second about the
// world axes. Constraints freeze motion along and rotation about the world axes. Drag slows the
// body every step by a factor 1 / (1 + drag * step).
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/physics/detail/SimulationSlot.h"

namespace Engine {

enum class ForceMode {
    Force,           // newtons, spread over the next step
    Acceleration,    // metres per second squared over the next step, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

template <>
struct EnumNames<ForceMode> {
    static constexpr std::pair<ForceMode, const char*> values[] = {{ForceMode::Force, "Force"},
                                                                   {ForceMode::Acceleration, "Acceleration"},
                                                                   {ForceMode::Impulse, "Impulse"},
                                                                   {ForceMode::VelocityChange, "VelocityChange"}};
};

// Flags; combine them with |.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flags)) != 0;
}

template <>
struct EnumNames<RigidbodyConstraints> {
    using C = RigidbodyConstraints;
    static constexpr bool flags = true;  // scene data may list several: ["FreezeRotation", "FreezePositionX"]
    static constexpr std::pair<C, const char*> values[] = {
        {C::None, "None"},
        {C::FreezePositionX, "FreezePositionX"},
        {C::FreezePositionY, "FreezePositionY"},
        {C::FreezePositionZ, "FreezePositionZ"},
        {C::FreezeRotationX, "FreezeRotationX"},
        {C::FreezeRotationY, "FreezeRotationY"},
        {C::FreezeRotationZ, "FreezeRotationZ"},
        {C::FreezePosition, "FreezePosition"},
        {C::FreezeRotation, "FreezeRotation"},
        {C::FreezeAll, "FreezeAll"},
    };
};

class Rigidbody final : public Script<Rigidbody> {
public:
    // A mass is at least kMinimumMass kilograms.
    static constexpr float kMinimumMass = 1e-7f;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag) { _drag = drag; }
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag) { _angularDrag = drag; }
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool isKinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // Writes respect the constraints; a kinematic body's velocity is how its transform moved
    // during the last step, and writing it has no effect.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& degreesPerSecond);

    // At the centre of mass. Impulses and velocity changes apply at once (the velocity reads
    // the change straight away); forces and accelerations act during the next step. Nothing
    // happens to a kinematic body or one that is not simulated.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // A push away from `centre` lowered by `upwardsModifier` (so that the push lifts): its
    // direction is from that lowered point to the body's origin; its strength is `force` at
    // the centre, falling linearly to 0 at `radius`, measured from `centre` to the closest point
    // of the body's collider bounds (no falloff when `radius` is 0).
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("mass", _mass);
        v.Field("drag", _drag);
        v.Field("angularDrag", _angularDrag);
        v.Field("useGravity", _useGravity);
        v.Field("isKinematic", _isKinematic);
        v.Field("constraints", _constraints);
        v.Handler("SetKinematic", &Rigidbody::SetKinematic);
        v.Handler("SetUseGravity", &Rigidbody::SetUseGravity);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    friend class ContactTracker;

    // The velocity that contacts of the last step report for this body.
    Vector3 ContactVelocity() const;
    // The closest point to `point` of the bounds of this body's colliders.
    Vector3 ClosestPointOfColliders(const Vector3& point) const;

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    // Kept while the body is out of the simulation, restored when it comes back.
    Vector3 _velocity{0};
    Vector3 _angularVelocity{0};
    SimulationSlot<BodyState> _state;
};

}  // namespace Engine
