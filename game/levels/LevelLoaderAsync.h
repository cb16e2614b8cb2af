#pragma once
// Replaces the level in the scene over two frames: destroys the previous level object, waits a
// frame, creates a copy of the requested template, publishes it in `currentLevelObject`, waits a
// frame and raises `onLevelLoaded`. In deferred mode a request only records the index and the
// swap starts on LoadAfterSignal (a fade raises it while the screen is covered).
#include "engine/core/Behaviour.h"
#include "engine/data/List.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"

namespace Tarvex::LevelManager {

class LevelLoaderAsync : public Engine::Script<LevelLoaderAsync> {
public:
    // Handed over by the level director at its start.
    Engine::AssetRef<Engine::ObjectList> levelSet;

    void StartLoadingLevel(int levelIndex);
    void LoadAfterSignal();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("levelSet", levelSet);
        v.Field("onLevelLoaded", onLevelLoaded, Engine::FieldFlag::Required);
        v.Field("currentLevelObject", currentLevelObject, Engine::FieldFlag::Required);
        v.Field("waitSignalBeforeLoad", waitSignalBeforeLoad);
        v.Field("levelToLoad", levelToLoad);
        v.Handler("StartLoadingLevel", &LevelLoaderAsync::StartLoadingLevel);
        v.Handler("LoadAfterSignal", &LevelLoaderAsync::LoadAfterSignal);
    }

private:
    Engine::Routine LoadLevel(int levelIndex);

    Engine::AssetRef<Engine::Signal> onLevelLoaded;
    Engine::AssetRef<Engine::SharedObject> currentLevelObject;
    bool waitSignalBeforeLoad = false;
    int levelToLoad = 0;
};

}  // namespace Tarvex::LevelManager
