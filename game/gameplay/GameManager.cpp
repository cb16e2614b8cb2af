/*
 * Starts gameplay after loading and picks the next request from gameState.
 */
#include "game/gameplay/GameManager.h"

void GameManager::OnLevelLoaded() { StartGameplay(); }

void GameManager::OnHideEndGamePanel() {
    if (gameState->Value())
        RequestNextLevel->Raise();
    else
        RequestReloadLevel->Raise();
}
