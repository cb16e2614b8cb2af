/*
 * Swaps levels in a routine, so a request returns before the swap is complete. The shared
 * currentLevelObject carries the result and also tells the next swap what to destroy, so changing
 * it elsewhere changes what gets removed.
 */
#include "game/levels/LevelLoaderAsync.h"

#include "engine/core/World.h"

namespace Tarvex::LevelManager {

void LevelLoaderAsync::StartLoadingLevel(int levelIndex) {
    if (waitSignalBeforeLoad) {
        levelToLoad = levelIndex;
        return;
    }
    StartRoutine(LoadLevel(levelIndex));
}

void LevelLoaderAsync::LoadAfterSignal() { StartRoutine(LoadLevel(levelToLoad)); }

Engine::Routine LevelLoaderAsync::LoadLevel(int levelIndex) {
    if (Engine::GameObject* previous = currentLevelObject->Value().Get()) {
        world().Destroy(*previous);
        co_await Engine::NextFrame{};
    }
    const Engine::GameObject& level = *levelSet->Get(levelIndex);  // IndexError outside the list
    const Engine::Transform& pose = level.transform();
    Engine::GameObject& copy = world().Instantiate(level, pose.Position(), pose.Rotation());
    // Published before the signal, so its listeners can already read the new level.
    currentLevelObject->SetValue(Engine::Handle<Engine::GameObject>(copy));
    co_await Engine::NextFrame{};
    onLevelLoaded->Raise();
}

}  // namespace Tarvex::LevelManager
