#pragma once
// A finished level's rating, one to three stars, and the best rating of each level in the stored
// settings. One star for reaching the hoop (every won run), one for carrying at least the target
// (the board broke), one for carrying every ball of the level to it.
//
// Stored as "LevelStars<N>" (N = the level's number in the list, from 1), an int 0 to 3; absent
// reads as 0 (never won). Any other stored value is reported once per read as a warning and read
// as 0, and the next win writes a good one over it.
#include <string>

namespace Engine {
class Log;
class Settings;
}  // namespace Engine

struct RunCount {
    int carried = 0;    // balls carried into the hoop
    int requested = 0;  // the level's target
    int total = 0;      // balls the level holds
};

class LevelStars {
public:
    static constexpr int kMax = 3;

    static int For(const RunCount& run);
    static std::string Key(int levelIndex);

    LevelStars(Engine::Settings& settings, Engine::Log& log) : _settings(settings), _log(log) {}
    // The best stored rating of the level at `levelIndex` (0-based), 0 to 3.
    int Best(int levelIndex) const;
    // Keeps `stars` when it beats the stored best (or the stored value is bad); returns the best.
    int Record(int levelIndex, int stars);

private:
    Engine::Settings& _settings;
    Engine::Log& _log;
};
