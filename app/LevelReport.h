#pragma once
// The live line of headless runs: one line per level played, when it ends —
//   level Level_03  balls 12  won   in 24.3 s
// It listens to the game's shared assets by id: the level object ("currentLevelObject"), the
// carried-ball count ("collectedItemsCount") and the outcomes ("OnLevelWin", "OnLevelFail").
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class World;
}

class LevelReport {
public:
    LevelReport(Engine::World& world, std::FILE* out);
    ~LevelReport();
    LevelReport(const LevelReport&) = delete;
    LevelReport& operator=(const LevelReport&) = delete;

private:
    void Finish(const char* outcome);

    Engine::World& _world;
    std::FILE* _out;
    std::string _level;
    double _startedAt = 0;
    std::vector<std::function<void()>> _unsubscribe;
};
