#pragma once
// The player's progress through the level list, kept in the stored settings so that play resumes
// at the same level after a restart: the current level index (`saveKey`), the levels-played count
// (`saveKey` + "Played") and whether the first pass through the list is still running
// ("TutorialAvailable"). Each update wraps the current level into the list, skips the tutorial
// levels once the first pass is over, stores the index and raises `dataLoaded` with it.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/List.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"

namespace Engine {
class Settings;
}

namespace Tarvex::LevelManager {

class LevelSaveManager : public Engine::Script<LevelSaveManager> {
public:
    static constexpr const char* kTutorialAvailableKey = "TutorialAvailable";
    static constexpr const char* kDefaultSaveKey = "LevelIndex";
    // The levels-played count that a player can reach (a level a minute for nineteen centuries): a
    // stored count outside 1 to this comes from a damaged or edited store, and counting stops here.
    static constexpr int kMaxLevelsPlayed = 1'000'000'000;

    // Stored progress that resumes at `levelIndex` (from 0), with the levels-played count that a
    // player who got there in one pass would have; what a start at a chosen level writes.
    static void StoreStartAt(Engine::Settings& settings, int levelIndex, const std::string& saveKey = kDefaultSaveKey);

    // The level templates; only their count is used here. Handed over by the level director.
    Engine::AssetRef<Engine::ObjectList> levelSet;

    // Level indices skipped once the first pass is over; absent means nothing is skipped.
    const Engine::AssetRef<Engine::IntList>& TutorialLevels() const { return tutorialLevels; }
    void SetTutorialLevels(Engine::AssetRef<Engine::IntList> levels) { tutorialLevels = levels; }

    void LoadPlayerPref();
    void UpdatePlayerPref();
    void UpdatePlayerTotalLevel();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("levelSet", levelSet);
        v.Field("tutorialLevels", tutorialLevels);
        v.Field("dataLoaded", dataLoaded, Engine::FieldFlag::Required);
        v.Field("currentLevel", currentLevel, Engine::FieldFlag::Required);
        v.Field("levelsPlayed", levelsPlayed, Engine::FieldFlag::Required);
        v.Field("saveKey", saveKey);
        v.Handler("LoadPlayerPref", &LevelSaveManager::LoadPlayerPref);
        v.Handler("UpdatePlayerPref", &LevelSaveManager::UpdatePlayerPref);
        v.Handler("UpdatePlayerTotalLevel", &LevelSaveManager::UpdatePlayerTotalLevel);
    }

private:
    std::string PlayedKey() const { return PlayedKeyOf(saveKey); }
    static std::string PlayedKeyOf(const std::string& saveKey) { return saveKey + "Played"; }
    // Moves `index` past every tutorial level, rescanning from the first entry after each match.
    int SkipTutorialLevels(int index) const;
    // A stored index the game never writes (negative, from a damaged or edited store) or a skip
    // past the last level would load no level, at every launch: play resumes at the top of the
    // list instead, past the tutorial levels when they are skipped. Logged.
    int Recovered(int index, int count, bool skip);
    static bool IsSaneCount(int played) { return played >= 1 && played <= kMaxLevelsPlayed; }
    // The count of a player who got to `index` in one pass (1 when the index is not a sane count).
    static int CountFromIndex(int index);
    // A stored count outside the sane range is counted again from the stored index. Logged.
    int RecoveredCount(int played);

    Engine::AssetRef<Engine::IntList> tutorialLevels;
    Engine::AssetRef<Engine::IntSignal> dataLoaded;
    Engine::AssetRef<Engine::SharedInt> currentLevel;
    Engine::AssetRef<Engine::SharedInt> levelsPlayed;
    std::string saveKey = kDefaultSaveKey;
    bool initialized = false;
};

}  // namespace Tarvex::LevelManager
