#pragma once
// Behaviours receive the engine's lifecycle, frame and contact callbacks and can run routines.
//
// Lifecycle: Awake when the component first exists on an object active in the hierarchy; OnEnable
// each time it becomes enabled and active; Start once, at step 2 of the next frame; FixedUpdate,
// Update and LateUpdate every frame while enabled and active; OnDisable when it stops being
// either; OnDestroy when its destruction is carried out. Every callback runs inside the engine's
// error boundary: an error ends that callback only.
#include <concepts>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace Engine {

class Collider;
struct Collision;

// The per-frame callbacks a behaviour overrides, as bits: the world calls only those.
enum class FrameCallbacks : uint8_t { None = 0, FixedUpdate = 1, Update = 2, LateUpdate = 4, All = 7 };
constexpr FrameCallbacks operator|(FrameCallbacks a, FrameCallbacks b) {
    return static_cast<FrameCallbacks>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasAny(FrameCallbacks set, FrameCallbacks bits) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(bits)) != 0;
}

class Behaviour : public Component {
public:
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const { return _live; }

    // Runs `routine` now up to its first wait; it then belongs to this behaviour.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class V>
    void Reflect(V& v) {
        v.Field("enabled", _enabled);
    }

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), _enabled(other._enabled) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Which of FixedUpdate, Update and LateUpdate this class overrides; Script<> answers it from
    // the class itself. Behaviours made otherwise are called for all three.
    virtual FrameCallbacks OverriddenFrameCallbacks() const { return FrameCallbacks::All; }

public:
    // Contact callbacks, delivered by the physics system to both objects of a pair.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

private:
    friend class World;
    friend class GameObject;

    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;  // OnEnable delivered and no OnDisable since
};

// Base for concrete components: supplies Clone (a copy of every field), the remapping of the
// handles that Reflect lists, and which frame callbacks the class overrides (a frame then skips
// the behaviours that would only run Behaviour's empty defaults). `class Coin : public Engine::Script<Coin>`;
// `class GameManager : public Engine::Script<GameManager, BaseGameManager>`.
template <class Derived, class Base = Behaviour>
class Script : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    void RemapReferences(const ObjectRemap& remap) override {
        RemapVisitor visitor(remap);
        if constexpr (requires(Derived & d) { d.Reflect(visitor); }) static_cast<Derived*>(this)->Reflect(visitor);
    }

    // Bits of the frame callbacks that Derived (or a base between it and Behaviour) overrides.
    // `&Derived::Update` names Behaviour's own function exactly when nothing below overrides it;
    // an override the check cannot see (a private one) counts as overridden.
    static constexpr FrameCallbacks OverriddenByClass() {
        FrameCallbacks bits = FrameCallbacks::None;
        if (!requires { requires std::same_as<decltype(&Derived::FixedUpdate), void (Behaviour::*)()>; })
            bits = bits | FrameCallbacks::FixedUpdate;
        if (!requires { requires std::same_as<decltype(&Derived::Update), void (Behaviour::*)()>; })
            bits = bits | FrameCallbacks::Update;
        if (!requires { requires std::same_as<decltype(&Derived::LateUpdate), void (Behaviour::*)()>; })
            bits = bits | FrameCallbacks::LateUpdate;
        return bits;
    }

protected:
    Script() = default;
    Script(const Script&) = default;

    FrameCallbacks OverriddenFrameCallbacks() const override { return OverriddenByClass(); }
};

}  // namespace Engine
