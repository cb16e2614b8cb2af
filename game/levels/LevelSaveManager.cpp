/*
 * Keeps shared level variables and the stored settings in step. Loading copies the settings into
 * the variables and repairs an implausible count; updating turns the current index into one the
 * list can serve, then stores and announces it. Advancing the count does not load by itself, so a
 * load must come first for the stored count to continue.
 */
#include "game/levels/LevelSaveManager.h"

#include <limits>

#include "engine/core/World.h"
#include "engine/services/Settings.h"

namespace Tarvex::LevelManager {

void LevelSaveManager::StoreStartAt(Engine::Settings& settings, int levelIndex, const std::string& saveKey) {
    settings.Set(saveKey, levelIndex);
    // Index 0 stores a count of 1, never the 0 that loading takes for a missing count.
    settings.Set(PlayedKeyOf(saveKey), levelIndex + 1);
}

void LevelSaveManager::LoadPlayerPref() {
    Engine::Settings& settings = world().Get<Engine::Settings>();
    // Must precede the count, whose fallbacks are derived from this index.
    currentLevel->SetValue(settings.Get(saveKey, 0));
    int played = settings.Get(PlayedKey(), 0);
    if (played != 0 && !IsSaneCount(played)) played = RecoveredCount(played);
    if (played != 0)
        levelsPlayed->SetValue(played);
    else
        levelsPlayed->SetValue(CountFromIndex(currentLevel->Value()));
    // Stops later updates from reloading the stored index over a newer shared value.
    initialized = true;
}

int LevelSaveManager::CountFromIndex(int index) { return IsSaneCount(index) ? index : 1; }

int LevelSaveManager::RecoveredCount(int played) {
    int recovered = CountFromIndex(currentLevel->Value());
    world().log().Warning("LevelSaveManager: stored levels-played count {} is outside 1 to {}; counting again from {}",
                          played, kMaxLevelsPlayed, recovered);
    return recovered;
}

void LevelSaveManager::UpdatePlayerPref() {
    if (!initialized) LoadPlayerPref();
    Engine::Settings& settings = world().Get<Engine::Settings>();
    int count = levelSet->Count();
    bool skip = true;
    if (settings.Get(kTutorialAvailableKey, 1) != 0) {
        // Tested before wrapping, which would hide the end of the pass: with 10 levels, index 10
        // ends it and then wraps to 0.
        skip = currentLevel->Value() >= count;
        if (skip) settings.Set(kTutorialAvailableKey, 0);
    }
    int index = count != 0 ? currentLevel->Value() % count : currentLevel->Value();
    if (skip && tutorialLevels) index = SkipTutorialLevels(index);
    // The remainder keeps a negative sign, so -3 of 10 levels stays -3 and is caught here, as is a
    // skip that ran past the end.
    if (count > 0 && (index < 0 || index >= count)) index = Recovered(index, count, skip);
    settings.Set(saveKey, index);
    currentLevel->SetValue(index);
    // Raised last, so listeners find the setting and the shared variable already updated.
    dataLoaded->Raise(currentLevel->Value());
}

// The list may be unsorted: from 0, {1, 0} gives 1, then 2. The result is not wrapped, so callers
// must check it against the level count.
int LevelSaveManager::SkipTutorialLevels(int index) const {
    for (bool matched = true; matched;) {
        matched = false;
        for (int level : tutorialLevels->items)
            if (level == index && index < std::numeric_limits<int>::max()) {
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
    // The count stops at its bound rather than wrapping round to a negative level number.
    int played = levelsPlayed->Value();
    levelsPlayed->SetValue(played < kMaxLevelsPlayed ? played + 1 : kMaxLevelsPlayed);
    world().Get<Engine::Settings>().Set(PlayedKey(), levelsPlayed->Value());
}

}  // namespace Tarvex::LevelManager
