/*
 * Times each level and prints a line when it is won or lost. A change of the level object stores
 * the name and start time, and the outcome signals call Finish, which reads both. The listeners
 * hold `this`, so the destructor removes them.
 */
#include "app/LevelReport.h"

#include "engine/core/World.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"

LevelReport::LevelReport(Engine::World& world, std::FILE* out) : _world(world), _out(out) {
    if (auto* level = world.FindAsset<Engine::SharedObject>("currentLevelObject")) {
        auto id = level->AddChangeListener([this](Engine::Handle<Engine::GameObject> object) {
            // A level that is taken away clears the name, and the clock restarts on each change.
            _level = object ? object->Name() : "";
            _startedAt = _world.time().TimeSinceStartPrecise();
        });
        _unsubscribe.push_back([level, id] { level->RemoveChangeListener(id); });
    }
    auto outcome = [&](const char* signalId, const char* word) {
        if (auto* signal = world.FindAsset<Engine::Signal>(signalId)) {
            auto id = signal->AddListener([this, word] { Finish(word); });
            _unsubscribe.push_back([signal, id] { signal->RemoveListener(id); });
        }
    };
    outcome("OnLevelWin", "won");
    outcome("OnLevelFail", "failed");
}

LevelReport::~LevelReport() {
    for (auto& unsubscribe : _unsubscribe) unsubscribe();
}

// Without the ball counter asset the line shows 0.
void LevelReport::Finish(const char* outcome) {
    auto* balls = _world.FindAsset<Engine::SharedInt>("collectedItemsCount");
    std::fprintf(_out, "level %-10s balls %3d  %-6s in %5.1f s\n", _level.c_str(), balls ? balls->Value() : 0, outcome,
                 _world.time().TimeSinceStartPrecise() - _startedAt);
    std::fflush(_out);
}
