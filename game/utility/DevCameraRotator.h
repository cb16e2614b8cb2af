#pragma once
// DevCameraRotator: turns its object about its own vertical axis at 120 degrees per second of game
// time, for previews of a level or a model. Stops with the game's time scale at 0.
#include "engine/core/Behaviour.h"

namespace Tarvex::Utility {

class DevCameraRotator : public Engine::Script<DevCameraRotator> {
public:
    static constexpr float kDegreesPerSecond = 120;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

protected:
    void Update() override;
};

}  // namespace Tarvex::Utility
