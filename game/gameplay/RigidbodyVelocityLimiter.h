#pragma once
// Caps the speed of a rigid body at every physics step, keeping its direction. The cap is the
// configured one, an open-ended override, or a timed override that restores the configured cap
// after a wait in real time (so a paused game still gets its cap back on time).
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody.h"

class RigidbodyVelocityLimiter : public Engine::Script<RigidbodyVelocityLimiter> {
public:
    // Units per second; read once, at creation.
    float maxVelocity = 100;

    // The cap becomes `newMax`, and the configured cap returns `duration` real seconds later; a
    // pending restore is replaced.
    void TemporarilyOverrideMaxVelocity(float newMax, float duration);
    // The cap becomes `newMax` until changed again; a pending restore still fires.
    void OverrideMaxVelocity(float newMax);
    void RestoreInitialLimit();

    float CurrentMaxVelocity() const { return currMaxVelocity; }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("maxVelocity", maxVelocity);
        v.Field("rigidbody", rigidbody);
        v.Handler("OverrideMaxVelocity", &RigidbodyVelocityLimiter::OverrideMaxVelocity);
        v.Handler("RestoreInitialLimit", &RigidbodyVelocityLimiter::RestoreInitialLimit);
    }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    Engine::Routine RestoreAfter(float seconds);

    // Filled with the body on this object when scene data leaves it empty.
    Engine::Handle<Engine::Rigidbody> rigidbody;
    float currMaxVelocity = 0;
    float initialSpeedLimit = 0;
    Engine::RoutineId tempVelocityCoroutine;
};
