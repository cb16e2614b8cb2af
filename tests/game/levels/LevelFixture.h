/*
 * Connects the parts of the level cycle by signals and records what passes through them. A request
 * makes the store settle and save the index; it takes that from the shared current level, not from
 * the number the request carries. The store then announces the index, which is recorded and handed
 * to the loader, and the loader's own signal records the frame in which the level was ready. Tests
 * can run the whole chain through a director or call the store and loader directly.
 */
#pragma once
// A level cycle built in code: director, store and loader on one object, wired to each other with
// the same connections the game scene makes, over a real settings database in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/Settings.h"
#include "game/levels/LevelLoaderAsync.h"
#include "game/levels/LevelManagerDebugger.h"
#include "game/levels/LevelSaveManager.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestWorld.h"

namespace LevelTest {

using namespace Engine;
using namespace Tarvex::LevelManager;

using TestSupport::Set;

// The process id keeps test programs running side by side apart. Leftovers under the same name are
// removed, and the folder itself is not created here.
inline std::filesystem::path FreshDirectory(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("dunkdash-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

struct Cycle : TestSupport::TestWorld {
    explicit Cycle(const std::filesystem::path& dataDir, int levelCount, std::vector<int> tutorial = {0, 1}) {
        world.AddSystem<Settings>(world.log(), dataDir);
        for (int i = 0; i < levelCount; ++i) {
            GameObject& level = world.CreateTemplate("Level" + std::to_string(i));
            levels.Add(Handle<GameObject>(level));
        }
        // The constructor hands this list to no component. AddDirector gives it to the director; a
        // test without one passes it to the store itself.
        tutorialList.items = std::move(tutorial);
        GameObject& director = world.CreateObject("Director");
        store = &director.AddComponent<LevelSaveManager>();
        loader = &director.AddComponent<LevelLoaderAsync>();
        Set(*store, "dataLoaded", AssetRef<IntSignal>(&dataLoaded));
        Set(*store, "currentLevel", AssetRef<SharedInt>(&currentLevel));
        Set(*store, "levelsPlayed", AssetRef<SharedInt>(&levelsPlayed));
        Set(*loader, "onLevelLoaded", AssetRef<Signal>(&levelLoaded));
        Set(*loader, "currentLevelObject", AssetRef<SharedObject>(&currentLevelObject));
        // The wiring of the game scene.
        requestLevel.AddListener([this](int) { store->UpdatePlayerPref(); });
        unlockedNewLevel.AddListener([this] { store->UpdatePlayerTotalLevel(); });
        // The listeners capture this, so a Cycle must stay at its address. The index is recorded
        // before the loader runs, so an index that loads no level is listed too.
        dataLoaded.AddListener([this](int index) {
            loaded.push_back(index);
            loader->StartLoadingLevel(index);
        });
        levelLoaded.AddListener([this] { loadedFrames.push_back(world.time().FrameCount()); });
        directorObject = &director;
    }

    // Adds the director last, as the scene file lists it; its Start begins the cycle.
    LevelManagerDebugger& AddDirector(bool force = false, int forceIndex = 0) {
        director = &directorObject->AddComponent<LevelManagerDebugger>();
        // Points the director at the same shared integer the store writes, so both work on one
        // index.
        IntRef ref;
        ref.usage = RefUsage::Variable;
        ref.variable = &currentLevel;
        Set(*director, "currentLevel", ref);
        Set(*director, "levelSet", AssetRef<ObjectList>(&levels));
        Set(*director, "requestLevel", AssetRef<IntSignal>(&requestLevel));
        Set(*director, "unlockedNewLevel", AssetRef<Signal>(&unlockedNewLevel));
        Set(*director, "skippableLevelsIndex", AssetRef<IntList>(&tutorialList));
        Set(*director, "forceLevel", force);
        Set(*director, "forceLevelIndex", forceIndex);
        return *director;
    }

    std::string LiveLevelName() const {
        // Null before the first load and once the level has been destroyed; both give an empty
        // name.
        GameObject* level = currentLevelObject.Value().Get();
        return level ? level->Name() : "";
    }

    ObjectList levels;
    IntList tutorialList;
    IntSignal requestLevel, dataLoaded;
    Signal unlockedNewLevel, levelLoaded;
    SharedInt currentLevel, levelsPlayed;
    SharedObject currentLevelObject;
    GameObject* directorObject = nullptr;
    LevelSaveManager* store = nullptr;
    LevelLoaderAsync* loader = nullptr;
    LevelManagerDebugger* director = nullptr;
    std::vector<int> loaded;
    std::vector<long long> loadedFrames;
};

}  // namespace LevelTest
