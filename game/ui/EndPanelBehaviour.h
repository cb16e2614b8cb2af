#pragma once
// Chooses the end screen a fixed delay (game time) after a run ends: the win screen when the
// game state says the run was won, the lose screen otherwise. The state is read after the delay.
#include "engine/core/Behaviour.h"
#include "engine/data/Constant.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"

class EndPanelBehaviour : public Engine::Script<EndPanelBehaviour> {
public:
    // Each call runs its own delayed choice and raises exactly one of the two signals.
    void ShowPanel();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("gameState", gameState, Engine::FieldFlag::Required);
        v.Field("delayToShowEndPanel", delayToShowEndPanel, Engine::FieldFlag::Required);
        v.Field("OnActivateWinScreen", OnActivateWinScreen, Engine::FieldFlag::Required);
        v.Field("OnActivateLoseScreen", OnActivateLoseScreen, Engine::FieldFlag::Required);
        v.Handler("ShowPanel", &EndPanelBehaviour::ShowPanel);
    }

private:
    Engine::Routine ChooseScreenAfterDelay();
    bool RunWasWon();

    Engine::AssetRef<Engine::SharedBool> gameState;
    Engine::AssetRef<Engine::ConstFloat> delayToShowEndPanel;
    Engine::AssetRef<Engine::Signal> OnActivateWinScreen;
    Engine::AssetRef<Engine::Signal> OnActivateLoseScreen;
};
