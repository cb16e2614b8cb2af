#pragma once
// Whether the game has the player's attention: false while the window has lost focus or the app
// is in the background, true otherwise. The app shell sets it from the window; game code asks
// HasFocus or listens to `focusChanged` (raised with the new state, only on a change), for
// example to pause when the player looks away. Headless runs keep it true. A plain service.
#include "engine/core/System.h"
#include "engine/data/ListenerList.h"

namespace Engine {

class AppFocus final : public System {
public:
    bool HasFocus() const { return _focus; }
    void SetFocus(bool focus) {
        if (focus == _focus) return;
        _focus = focus;
        focusChanged.Invoke(focus);
    }

    ListenerList<bool> focusChanged;

private:
    bool _focus = true;
};

}  // namespace Engine
