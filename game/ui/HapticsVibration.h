#pragma once
// Adds a selection pulse (for buttons and pickers) to the VibrationBehaviour on the same object,
// under the same haptics setting. The VibrationBehaviour is looked up before the first frame.
#include "engine/core/Behaviour.h"
#include "game/ui/VibrationBehaviour.h"

class HapticsVibration : public Engine::Script<HapticsVibration> {
public:
    void Selection();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Handler("Selection", &HapticsVibration::Selection);
    }

protected:
    void Start() override;

private:
    Engine::Handle<VibrationBehaviour> _vibration;
};
