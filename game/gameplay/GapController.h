#pragma once
// A trigger volume filling a break in the track: the first time the character ("Player") enters
// it, onGapEnter is raised. Armed again only when the component starts.
#include "engine/core/Behaviour.h"
#include "engine/data/Signal.h"

class GapController : public Engine::Script<GapController> {
public:
    void OnTriggerEnter(Engine::Collider& other) override;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("onGapEnter", onGapEnter, Engine::FieldFlag::Required);
    }

protected:
    void Start() override;

private:
    Engine::AssetRef<Engine::Signal> onGapEnter;
    bool _gapReached = false;
};
