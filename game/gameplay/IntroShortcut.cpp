/*
 * OnRunLost leaves a mark that the next OnGameplayStarted moves into _shortenThisStart, so one
 * loss shortens one start. Update then skips the running introduction on that flag or on a tap.
 */
#include "game/gameplay/IntroShortcut.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

void IntroShortcut::OnGameplayStarted() {
    _shortenThisStart = _retryNext;
    _retryNext = false;
    SetEnabled(true);  // watches the introduction this start begins
}

void IntroShortcut::OnRunLost() { _retryNext = true; }

void IntroShortcut::Update() {
    CameraAnimations* cameras = LevelCameras();
    // The introduction must already be running at the first Update after a start, or this switches
    // off until the next one.
    if (!cameras || !cameras->IntroRunning()) {
        SetEnabled(false);  // nothing to shorten until the next start: no work during the run
        return;
    }
    if (_shortenThisStart || TappedOutsideMenus()) {
        cameras->SkipIntro(shortIntroLength);
        _shortenThisStart = false;
    }
}

CameraAnimations* IntroShortcut::LevelCameras() {
    Engine::GameObject* level = currentLevelObject->Value().Get();
    // The child search runs only when the level object changes, not every frame.
    if (level != _level.Get()) {
        _level = level;
        _cameras = level ? level->GetComponentInChildren<CameraAnimations>() : nullptr;
    }
    return _cameras.Get();
}

bool IntroShortcut::TappedOutsideMenus() const {
    if (isOpen && isOpen->Value()) return false;
    return world().Get<Engine::Input>().PointerDown();
}
