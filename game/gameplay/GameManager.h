#pragma once
// The game's flow manager: ties the flow to level loading and to the end panel.
#include "game/gameplay/BaseGameManager.h"

class GameManager : public Engine::Script<GameManager, BaseGameManager> {
public:
    // A level finished loading: gameplay starts (through the virtual slot, so overrides count).
    void OnLevelLoaded();
    // The end panel went away: the next level after a win, the same level otherwise.
    void OnHideEndGamePanel();

    template <class V>
    void Reflect(V& v) {
        BaseGameManager::Reflect(v);
        v.Handler("OnLevelLoaded", &GameManager::OnLevelLoaded);
        v.Handler("OnHideEndGamePanel", &GameManager::OnHideEndGamePanel);
    }
};
