#pragma once
// The platform's ways to pause, on top of the HUD's pause button: Escape on the desktop and the
// back key on Android (SDL_SCANCODE_AC_BACK) open or close the pause menu; losing focus or going
// to the background opens it, and coming back leaves it open for the player to close. The keys act
// only while the pause button itself could be pressed (active and interactable), so they never
// pause a level that is not running. A focus loss while the button cannot be pressed (the camera's
// introduction, a fade, the end panel) is held: the menu opens in the first frame the button can
// be pressed, unless the player has come back before then, so a player who was away always comes
// back to a paused game. Both answer with `onTogglePause`, which the scene wires to
// PauseMangerBehaviour.ClickedPauseButton; `isOpen` tells whether the menu is open.
//
// Reads the world's Input every frame (on real time: it runs while paused); listens to AppFocus
// when the world has one.
#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"
#include "engine/data/ListenerList.h"
#include "engine/data/SharedVariable.h"
#include "engine/ui/Button.h"

class PauseShortcuts : public Engine::Script<PauseShortcuts> {
public:
    void FocusChanged(bool focus);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("pauseButton", pauseButton, Engine::FieldFlag::Required);
        v.Field("isOpen", isOpen, Engine::FieldFlag::Required);
        v.Field("onTogglePause", onTogglePause);
        v.Handler("FocusChanged", &PauseShortcuts::FocusChanged);
    }

    Engine::Handle<Engine::Button> pauseButton;
    Engine::AssetRef<Engine::SharedBool> isOpen;
    Engine::EventList<> onTogglePause;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool PauseButtonAvailable() const;

    // The focus subscription; a copy (Instantiate) subscribes on its own.
    struct Subscription {
        Engine::ListenerId id;
        Subscription() = default;
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription&) { return *this; }
    };
    Subscription _focus;
    bool _pauseHeld = false;  // focus was lost while the pause button could not be pressed
};
