#pragma once
// Fires a burst of a particle system for an event: `count` particles where the system stands
// (Emit), or at an object's world position plus `offset` (EmitAt, for an ObjectSignal such as a
// collected ball). One system, placed anew for each burst, serves every occurrence of the event,
// and its buffer is taken when the emitter wakes, so a burst allocates nothing. Use a world-space
// system, so that earlier bursts stay where they were fired. The system on this object unless
// scene data names another.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"

namespace Tarvex::Utility {

class ParticleBurstEmitter : public Engine::Script<ParticleBurstEmitter> {
public:
    Engine::Handle<Engine::ParticleSystem> particle;
    int count = 12;
    Engine::Vector3 offset{0};  // world units, added to the target's position

    void Emit();
    void EmitAt(Engine::Handle<Engine::GameObject> target);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("particle", particle);
        v.Field("count", count);
        v.Field("offset", offset);
        v.Handler("Emit", &ParticleBurstEmitter::Emit);
        v.Handler("EmitAt", &ParticleBurstEmitter::EmitAt);
    }

protected:
    void Awake() override;
};

}  // namespace Tarvex::Utility
