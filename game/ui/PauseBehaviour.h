#pragma once
// The pause as a time scale: SetPauseState(true) sets the world's time scale to 0 (game time,
// physics, tweens on game time and routines waiting on game time stand still), false sets it to
// exactly 1, whatever it was before the pause. Real-time tweens and waits run on. No state.
#include "engine/core/Behaviour.h"

class PauseBehaviour : public Engine::Script<PauseBehaviour> {
public:
    void SetPauseState(bool isPaused);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Handler("SetPauseState", &PauseBehaviour::SetPauseState);
    }
};
