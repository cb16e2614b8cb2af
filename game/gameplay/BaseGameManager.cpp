/*
 * Writes the shared win flag, then raises the matching signal. A retry leaves the flag as it was,
 * so listeners still read the last result.
 */
#include "game/gameplay/BaseGameManager.h"

void BaseGameManager::RaiseIfAssigned(const Engine::AssetRef<Engine::Signal>& signal) {
    if (signal) signal->Raise();
}

void BaseGameManager::StartGameplay() {
    gameState->SetValue(false);
    RaiseIfAssigned(OnGameplayStart);
}

void BaseGameManager::LevelWin() {
    gameState->SetValue(true);
    RaiseIfAssigned(OnLevelWin);
}

void BaseGameManager::LevelFail() {
    gameState->SetValue(false);
    RaiseIfAssigned(OnLevelFail);
}

void BaseGameManager::LevelRetry() { RaiseIfAssigned(OnLevelRetry); }
