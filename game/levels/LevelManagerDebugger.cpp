/*
 * Drives the level cycle by raising signals and never loads a level itself. Start hands out the
 * lists before the first request goes out, because whatever answers it may need them.
 */
#include "game/levels/LevelManagerDebugger.h"

#include "engine/core/GameObject.h"
#include "game/levels/LevelLoaderAsync.h"
#include "game/levels/LevelSaveManager.h"

namespace Tarvex::LevelManager {

void LevelManagerDebugger::Start() {
    // Must come before the request at the end of Start, which reads this value.
    if (forceLevel) currentLevel.SetValue(forceLevelIndex);
    saveManager = GetComponentInChildren<LevelSaveManager>();
    saveManager->levelSet = levelSet;
    saveManager->SetTutorialLevels(skippableLevelsIndex);
    Engine::Handle<LevelLoaderAsync> loader(GetComponentInChildren<LevelLoaderAsync>());
    loader->levelSet = levelSet;
    requestLevel->Raise(currentLevel.Value());
}

void LevelManagerDebugger::SetSkipLevels(bool value) {
    saveManager->SetTutorialLevels(value ? skippableLevelsIndex : nullptr);
    skipLevels = value;
}

void LevelManagerDebugger::NextLevelRaise() {
    currentLevel.SetValue(currentLevel.Value() + 1);
    // Raised after the index has moved on and before the request for that level.
    unlockedNewLevel->Raise();
    requestLevel->Raise(currentLevel.Value());
}

void LevelManagerDebugger::ReloadLevelRaise() { requestLevel->Raise(currentLevel.Value()); }

}  // namespace Tarvex::LevelManager
