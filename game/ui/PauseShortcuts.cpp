/*
 * Turns keys and focus changes into toggle requests. FocusChanged asks at once or sets _pauseHeld,
 * which Update spends once the button is available. A request can only flip the menu, so the focus
 * paths check isOpen first.
 */
#include "game/ui/PauseShortcuts.h"

#include <SDL_scancode.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/AppFocus.h"

void PauseShortcuts::OnEnable() {
    if (auto* focus = world().TryGet<Engine::AppFocus>())
        _focus.id = focus->focusChanged.Add([this](bool hasFocus) { FocusChanged(hasFocus); });
}

void PauseShortcuts::OnDisable() {
    if (auto* focus = world().TryGet<Engine::AppFocus>(); focus && _focus.id) focus->focusChanged.Remove(_focus.id);
    _focus.id = {};
    _pauseHeld = false;
}

void PauseShortcuts::Update() {
    const Engine::Input& input = world().Get<Engine::Input>();
    bool back = input.KeyDown(SDL_SCANCODE_ESCAPE) || input.KeyDown(SDL_SCANCODE_AC_BACK);
    if (back && PauseButtonAvailable()) onTogglePause.Invoke();
    // Reads isOpen after the key check, so a menu Escape has just opened is not toggled shut by
    // the held request.
    if (_pauseHeld && PauseButtonAvailable()) {
        _pauseHeld = false;
        if (!isOpen->Value()) onTogglePause.Invoke();
    }
}

void PauseShortcuts::FocusChanged(bool focus) {
    // Regaining focus cancels a held request; a new loss decides afresh.
    _pauseHeld = false;
    if (focus || isOpen->Value()) return;
    if (PauseButtonAvailable())
        onTogglePause.Invoke();
    else
        _pauseHeld = true;
}

bool PauseShortcuts::PauseButtonAvailable() const {
    const Engine::Button* button = pauseButton.Get();
    return button && button->IsActiveAndEnabled() && button->IsInteractable();
}
