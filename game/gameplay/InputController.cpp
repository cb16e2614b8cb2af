/*
 * Update polls for a press each frame, and ScreenPressed counts it before comparing.
 */
#include "game/gameplay/InputController.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

void InputController::Update() {
    if (!inputEnable->Value()) return;
    // Over an interface element or not, a press counts.
    if (world().Get<Engine::Input>().PointerDown()) ScreenPressed();
}

void InputController::ScreenPressed() {
    ++_currentJumpCount;
    // With an allowance of 2, presses 1 and 2 pass and press 3 is refused.
    if (_currentJumpCount <= totalJumpCount->Value()) onJumpRequested->Raise();
}

void InputController::ResetJumpCount(bool grounded) {
    if (grounded) _currentJumpCount = 0;
}
