#pragma once
// The hoop's ring: the first time the character ("Player") enters its trigger volume, the ring's
// own collider is switched off and onEndLevelReached is raised. Armed only at creation.
#include "engine/core/Behaviour.h"
#include "engine/data/Signal.h"

class HoopRingController : public Engine::Script<HoopRingController> {
public:
    void OnTriggerEnter(Engine::Collider& other) override;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("onEndLevelReached", onEndLevelReached, Engine::FieldFlag::Required);
    }

private:
    Engine::AssetRef<Engine::Signal> onEndLevelReached;
    bool _endLevelReached = false;
};
