#pragma once
// Starts a particle system unless it is already playing (a playing one is not restarted). The
// system on this object unless scene data names another; calls are ignored without one.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Tarvex::Utility {

class ParticleSystemHelper : public Engine::Script<ParticleSystemHelper> {
public:
    void PlayIfNotPlaying() {
        if (particleSystemTarget && !particleSystemTarget->IsPlaying()) particleSystemTarget->Play();
    }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("particleSystemTarget", particleSystemTarget);
        v.Handler("PlayIfNotPlaying", &ParticleSystemHelper::PlayIfNotPlaying);
    }

protected:
    // Where an editor would fill the field: when the component comes into being with its settings.
    void Awake() override {
        if (!particleSystemTarget) particleSystemTarget = GetComponent<Engine::ParticleSystem>();
    }

private:
    Engine::Handle<Engine::ParticleSystem> particleSystemTarget;
};

}  // namespace Tarvex::Utility
