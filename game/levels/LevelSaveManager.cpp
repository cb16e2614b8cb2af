/*
 * Reads progress from the settings into shared variables and writes it back. UpdatePlayerPref
 * turns the raw current level into a playable index, and the played count is kept apart because
 * the index wraps.
 */
#include "game/levels/LevelSaveManager.h"

#include "engine/core/World.h"
#include "engine/services/Settings.h"

namespace Tarvex::LevelManager {

void LevelSaveManager::StoreStartAt(Engine::Settings& settings, int levelIndex, const std::string& saveKey) {
    settings.Set(saveKey, levelIndex);
    // Index 4 is the fifth level, so the count becomes 5.
    settings.Set(PlayedKeyOf(saveKey), levelIndex + 1);
}

void LevelSaveManager::LoadPlayerPref() {
    Engine::Settings& settings = world().Get<Engine::Settings>();
    currentLevel->SetValue(settings.Get(saveKey, 0));
    int played = settings.Get(PlayedKey(), 0);
    // Zero means no count is stored. The index then stands in, with a minimum of 1: index 7 gives
    // 7, index 0 gives 1.
    if (played != 0)
        levelsPlayed->SetValue(played);
    else
        levelsPlayed->SetValue(currentLevel->Value() <= 0 ? 1 : currentLevel->Value());
    initialized = true;
}

void LevelSaveManager::UpdatePlayerPref() {
    // Loading later would overwrite the level worked out here with the stored one.
    if (!initialized) LoadPlayerPref();
    Engine::Settings& settings = world().Get<Engine::Settings>();
    int count = levelSet->Count();
    bool skip = true;
    // A missing key counts as a first pass still running. Reaching the end of the list stores 0,
    // so later updates skip without this test.
    if (settings.Get(kTutorialAvailableKey, 1) != 0) {
        skip = currentLevel->Value() >= count;
        if (skip) settings.Set(kTutorialAvailableKey, 0);
    }
    int index = count != 0 ? currentLevel->Value() % count : currentLevel->Value();
    // With five levels and tutorials 0 and 1, a current level of 5 wraps to 0 and is then moved on
    // to 2.
    if (skip && tutorialLevels) index = SkipTutorialLevels(index);
    // The remainder keeps its sign in C++, so -3 of five levels is still -3 here.
    if (count > 0 && (index < 0 || index >= count)) index = Recovered(index, count, skip);
    settings.Set(saveKey, index);
    currentLevel->SetValue(index);
    dataLoaded->Raise(currentLevel->Value());
}

int LevelSaveManager::SkipTutorialLevels(int index) const {
    // The list need not be sorted: with entries 2 and 1, index 1 becomes 2, and the rescan makes
    // it 3.
    for (bool matched = true; matched;) {
        matched = false;
        for (int level : tutorialLevels->items)
            if (level == index) {
                ++index;
                matched = true;
                break;
            }
    }
    return index;
}

int LevelSaveManager::Recovered(int index, int count, bool skip) {
    int recovered = skip && tutorialLevels ? SkipTutorialLevels(0) : 0;
    if (recovered >= count) recovered = 0;  // every level is a tutorial level
    world().log().Warning("LevelSaveManager: level index {} is outside the {} levels; starting again at {}", index,
                          count, recovered);
    return recovered;
}

void LevelSaveManager::UpdatePlayerTotalLevel() {
    levelsPlayed->SetValue(levelsPlayed->Value() + 1);
    world().Get<Engine::Settings>().Set(PlayedKey(), levelsPlayed->Value());
}

}  // namespace Tarvex::LevelManager
