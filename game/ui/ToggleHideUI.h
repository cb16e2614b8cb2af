#pragma once
// Shows or hides a group of interface objects together. Each listed object is set active or
// inactive with every descendant (all get the same flag, whatever they had). The object that
// carries this component may be listed too: it stays active, so that it can still be tapped, and
// is shown or hidden by colour instead: its Image white or fully transparent, the first Text on it
// or below it black or fully transparent (it must have both).
//
// `state` starts true (shown); nothing is applied before the first Toggle or SetState.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ToggleHideUI : public Engine::Script<ToggleHideUI> {
public:
    void Toggle();
    // true shows, false hides.
    void SetState(bool shown);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("images", images);
        v.Field("state", state);
        v.Handler("Toggle", &ToggleHideUI::Toggle);
        v.Handler("SetState", &ToggleHideUI::SetState);
    }

    std::vector<Engine::Handle<Engine::GameObject>> images;
    bool state = true;

private:
    void Apply();
    void ShowOwnObjectByColour();
};
