#pragma once
// Turns a press of the screen into a jump request, allowing totalJumpCount requests between two
// resets. Every press is counted, accepted or not; only ResetJumpCount(true) (the character
// touching the track again) gives the allowance back. Presses made while inputEnable is false are
// neither taken nor counted. Reads the primary pointer of the world's Input.
#include "engine/core/Behaviour.h"
#include "engine/data/Constant.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"

class InputController : public Engine::Script<InputController> {
public:
    // For the change of the grounded flag: true clears the count, false leaves it.
    void ResetJumpCount(bool grounded);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("totalJumpCount", totalJumpCount, Engine::FieldFlag::Required);
        v.Field("inputEnable", inputEnable, Engine::FieldFlag::Required);
        v.Field("onJumpRequested", onJumpRequested, Engine::FieldFlag::Required);
        v.Handler("ResetJumpCount", &InputController::ResetJumpCount);
    }

protected:
    void Update() override;

private:
    void ScreenPressed();

    Engine::AssetRef<Engine::ConstInt> totalJumpCount;
    Engine::AssetRef<Engine::SharedBool> inputEnable;
    int _currentJumpCount = 0;
    Engine::AssetRef<Engine::Signal> onJumpRequested;
};
