#pragma once
// The pause button and the player's two switches, sound and haptics.
//
// At creation the switches are read from the stored settings into AudioStatus and VibrationStatus
// (the shared variables the sound and haptics components read): "audioON" and "vibrationON",
// where a missing key reads as 1 and only 1 means on, so a fresh install starts with both on.
// They reach the stored settings again only through Save.
//
// ClickedPauseButton flips isOpen, shows the matching sprite on the pause button and raises
// onOpenPanel or onClosePanel; the scene wires those to the menu panel, the time scale and the
// game's input. Closing gives the game's input back (`inputEnable`, when set) only while the level
// is undecided: the outcome switches input off for good, and a menu that opened in the very frame
// of the win or the loss must not switch it on again. LevelStarted and LevelEnded, wired to the
// start of gameplay and to both outcomes, tell which. Needs the world's Settings. No per-frame work.
#include "engine/core/Behaviour.h"
#include "engine/data/Constant.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

class PauseMangerBehaviour : public Engine::Script<PauseMangerBehaviour> {
public:
    static constexpr const char* kAudioKey = "audioON";
    static constexpr const char* kVibrationKey = "vibrationON";

    void ClickedPauseButton();
    // For the end screen appearing: hides the pause button when isToHideOnEndScreen says so.
    void HideOnEndScreen();
    // spritePauseDown while the menu is open, spritePauseUp while it is closed.
    Engine::Sprite* GetPauseButtonSprite() const;
    // Writes both switches to the stored settings as 1 (on) or 0 (off).
    void Save();
    void LevelStarted() { _levelEnded = false; }
    void LevelEnded() { _levelEnded = true; }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("onOpenPanel", onOpenPanel, Engine::FieldFlag::Required);
        v.Field("onClosePanel", onClosePanel, Engine::FieldFlag::Required);
        v.Field("isOpen", isOpen, Engine::FieldFlag::Required);
        v.Field("AudioStatus", AudioStatus, Engine::FieldFlag::Required);
        v.Field("VibrationStatus", VibrationStatus, Engine::FieldFlag::Required);
        v.Field("isToHideOnEndScreen", isToHideOnEndScreen, Engine::FieldFlag::Required);
        v.Field("spritePauseUp", spritePauseUp, Engine::FieldFlag::Required);
        v.Field("spritePauseDown", spritePauseDown, Engine::FieldFlag::Required);
        v.Field("imageButtonPause", imageButtonPause, Engine::FieldFlag::Required);
        v.Field("inputEnable", inputEnable);
        v.Handler("ClickedPauseButton", &PauseMangerBehaviour::ClickedPauseButton);
        v.Handler("HideOnEndScreen", &PauseMangerBehaviour::HideOnEndScreen);
        v.Handler("Save", &PauseMangerBehaviour::Save);
        v.Handler("LevelStarted", &PauseMangerBehaviour::LevelStarted);
        v.Handler("LevelEnded", &PauseMangerBehaviour::LevelEnded);
    }

    Engine::AssetRef<Engine::Signal> onOpenPanel;
    Engine::AssetRef<Engine::Signal> onClosePanel;
    Engine::AssetRef<Engine::SharedBool> isOpen;
    Engine::AssetRef<Engine::SharedBool> AudioStatus;
    Engine::AssetRef<Engine::SharedBool> VibrationStatus;
    Engine::AssetRef<Engine::ConstBool> isToHideOnEndScreen;
    Engine::AssetRef<Engine::Sprite> spritePauseUp;
    Engine::AssetRef<Engine::Sprite> spritePauseDown;
    Engine::Handle<Engine::Image> imageButtonPause;
    Engine::AssetRef<Engine::SharedBool> inputEnable;

protected:
    void Awake() override;

private:
    void CloseMenu();

    bool _levelEnded = false;
};
