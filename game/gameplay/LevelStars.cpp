/*
 * For rates a run's counts, and Record keeps the highest rating per level, reading the old one
 * through Best.
 */
#include "game/gameplay/LevelStars.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/Settings.h"

int LevelStars::For(const RunCount& run) {
    bool target = run.carried >= run.requested;
    // Without the total > 0 test, a level holding no balls would give this star to every run.
    bool everyBall = run.total > 0 && run.carried >= run.total;
    return 1 + (target ? 1 : 0) + (everyBall ? 1 : 0);
}

std::string LevelStars::Key(int levelIndex) { return "LevelStars" + std::to_string(levelIndex + 1); }

int LevelStars::Best(int levelIndex) const {
    std::string key = Key(levelIndex);
    int stored = _settings.Get(key, 0);
    if (stored >= 0 && stored <= kMax) return stored;
    _log.Warning("stored {} = {} is not a rating of 0 to {} stars; read as 0", key, stored, kMax);
    return 0;
}

int LevelStars::Record(int levelIndex, int stars) {
    stars = std::clamp(stars, 0, kMax);
    int best = Best(levelIndex);
    std::string key = Key(levelIndex);
    // The raw value differs from best only when Best rejected it: a stored 7 reads as 0 and is
    // overwritten even if stars is 0.
    if (stars > best || _settings.Get(key, 0) != best) {
        best = std::max(best, stars);
        _settings.Set(key, best);
    }
    return best;
}
