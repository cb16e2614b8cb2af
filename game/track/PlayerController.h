#pragma once
// PlayerController: runs the character along its track at `Speed` units of curve length per second
// of scaled frame time, through the TrackFollow on the same object. At a time scale of 0 it stands
// still. Without a sibling TrackFollow every frame throws NullReferenceError.
#include "engine/core/Behaviour.h"
#include "game/track/TrackFollow.h"

class PlayerController : public Engine::Script<PlayerController> {
public:
    float Speed = 3;

    template <class V>
    void Reflect(V& v) {
        Engine::Behaviour::Reflect(v);
        v.Field("Speed", Speed);
    }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Handle<Tarvex::TrackBuilder::TrackFollow> _follow;
};
