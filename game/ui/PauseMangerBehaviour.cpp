/*
 * Keeps the pause menu's state and the two player switches in shared variables, loading the
 * switches at creation and storing them on request. A click flips isOpen first; the sprite and the
 * choice of signal then follow the new value.
 */
#include "game/ui/PauseMangerBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Settings.h"

void PauseMangerBehaviour::Awake() {
    Engine::Settings& settings = world().Get<Engine::Settings>();
    // Only 1 counts as on: a stored 2 loads as off, and a later Save writes 0.
    AudioStatus->SetValue(settings.Get(kAudioKey, 1) == 1);
    VibrationStatus->SetValue(settings.Get(kVibrationKey, 1) == 1);
}

void PauseMangerBehaviour::ClickedPauseButton() {
    isOpen->SetValue(!isOpen->Value());
    imageButtonPause->SetSprite(isOpen->Value() ? spritePauseDown.Get() : spritePauseUp.Get());
    if (isOpen->Value())
        onOpenPanel->Raise();
    else
        CloseMenu();
}

void PauseMangerBehaviour::CloseMenu() {
    // Before the signal, in the same call: the recorded event order of a close stays as it was.
    if (inputEnable && !_levelEnded) inputEnable->SetValue(true);
    onClosePanel->Raise();
}

// Nothing in this class shows the button again.
void PauseMangerBehaviour::HideOnEndScreen() {
    if (isToHideOnEndScreen->Value()) imageButtonPause->gameObject().SetActive(false);
}

Engine::Sprite* PauseMangerBehaviour::GetPauseButtonSprite() const {
    return isOpen->Value() ? spritePauseDown.Get() : spritePauseUp.Get();
}

void PauseMangerBehaviour::Save() {
    Engine::Settings& settings = world().Get<Engine::Settings>();
    settings.Set(kAudioKey, AudioStatus->Value() ? 1 : 0);
    settings.Set(kVibrationKey, VibrationStatus->Value() ? 1 : 0);
}
