#pragma once
// Shortens the level's camera introduction where a player would want it short: a tap while it runs
// skips to the track shot, and the start that follows a lost run (the retry of the same level) gets
// the short version at once, so that from the tap on the lose screen to control is under a second.
// A level's first start keeps the full introduction unless tapped. Taps while the pause menu is
// open are the menu's, not a skip.
//
// It lives in the game scene and reaches the level's CameraAnimations through the loaded level's
// root (`currentLevelObject`). Scene wiring: OnGameplayStart to OnGameplayStarted, OnLevelFail to
// OnRunLost. It is enabled from the start of gameplay to the end of the introduction only.
#include "engine/core/Behaviour.h"
#include "engine/data/SharedVariable.h"
#include "game/gameplay/CameraAnimations.h"

class IntroShortcut : public Engine::Script<IntroShortcut> {
public:
    void OnGameplayStarted();
    void OnRunLost();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("currentLevelObject", currentLevelObject, Engine::FieldFlag::Required);
        v.Field("isOpen", isOpen);
        v.Field("shortIntroLength", shortIntroLength);
        v.Handler("OnGameplayStarted", &IntroShortcut::OnGameplayStarted);
        v.Handler("OnRunLost", &IntroShortcut::OnRunLost);
    }

    Engine::AssetRef<Engine::SharedObject> currentLevelObject;
    Engine::AssetRef<Engine::SharedBool> isOpen;  // the pause menu; unassigned reads as closed
    // Real seconds from the skip to introAnimationOver: the camera is on its way to the track shot.
    float shortIntroLength = 0.4f;

protected:
    void Update() override;

private:
    CameraAnimations* LevelCameras();
    bool TappedOutsideMenus() const;

    Engine::Handle<Engine::GameObject> _level;
    Engine::Handle<CameraAnimations> _cameras;
    bool _retryNext = false;
    bool _shortenThisStart = false;
};
