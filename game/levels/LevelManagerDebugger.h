#pragma once
// The level director: starts the level cycle and turns next-level and reload requests into level
// requests. It owns the level list and the tutorial list and hands them, at its start, to the
// progress store and the loader on its own object or its children.
#include "engine/core/Behaviour.h"
#include "engine/data/List.h"
#include "engine/data/Reference.h"
#include "engine/data/Signal.h"

namespace Tarvex::LevelManager {

class LevelSaveManager;

class LevelManagerDebugger : public Engine::Script<LevelManagerDebugger> {
public:
    // Skipping of tutorial levels: on hands the tutorial list to the store, off clears it there.
    bool SkipLevels() const { return skipLevels; }
    void SetSkipLevels(bool value);

    void NextLevelRaise();
    void ReloadLevelRaise();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("levelSet", levelSet, Engine::FieldFlag::Required);
        v.Field("currentLevel", currentLevel);
        v.Field("requestLevel", requestLevel, Engine::FieldFlag::Required);
        v.Field("unlockedNewLevel", unlockedNewLevel, Engine::FieldFlag::Required);
        v.Field("skippableLevelsIndex", skippableLevelsIndex);
        v.Field("forceLevel", forceLevel);
        v.Field("forceLevelIndex", forceLevelIndex);
        v.Handler("NextLevelRaise", &LevelManagerDebugger::NextLevelRaise);
        v.Handler("ReloadLevelRaise", &LevelManagerDebugger::ReloadLevelRaise);
        v.Handler("SetSkipLevels", &LevelManagerDebugger::SetSkipLevels);
    }

protected:
    void Start() override;

private:
    Engine::AssetRef<Engine::ObjectList> levelSet;
    Engine::IntRef currentLevel;
    Engine::AssetRef<Engine::IntSignal> requestLevel;
    Engine::AssetRef<Engine::Signal> unlockedNewLevel;
    bool skipLevels = false;
    Engine::AssetRef<Engine::IntList> skippableLevelsIndex;
    bool forceLevel = false;
    int forceLevelIndex = 0;
    Engine::Handle<LevelSaveManager> saveManager;
};

}  // namespace Tarvex::LevelManager
