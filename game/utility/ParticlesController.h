#pragma once
// Play, Stop and Clear of a particle system as handlers for scene wiring; the system on this
// object unless scene data names another. Needs a particle system.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Tarvex::Utility {

class ParticlesController : public Engine::Script<ParticlesController> {
public:
    Engine::Handle<Engine::ParticleSystem> particle;

    void Play() { particle->Play(); }
    void Stop() { particle->Stop(); }
    void Clear() { particle->Clear(); }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("particle", particle);
        v.Handler("Play", &ParticlesController::Play);
        v.Handler("Stop", &ParticlesController::Stop);
        v.Handler("Clear", &ParticlesController::Clear);
    }

protected:
    void Start() override {
        if (!particle) particle = GetComponent<Engine::ParticleSystem>();
    }
};

}  // namespace Tarvex::Utility
