#pragma once
// LevelWatcher: `dunkdash --watch`. At the start of a frame, at most every quarter second of real
// time, it looks at the modification times of the level being played (its file, from the level
// list content/assets/level_list.json and the "currentLevel" index) and of the templates levels
// place (content/templates/). When one has changed, the level file is read again with a fresh
// loader, so the templates it places are read again too:
// - with problems, each is printed with its place, the running level is kept, and the file is
//   tried again when it next changes;
// - otherwise the new template takes the old one's place in the level list ("levelSet") and the
//   level is asked for again ("RequestReloadLevel"), as a retry does.
// Changes to the data assets (content/assets/) are reported but need a restart: the whole game
// shares them. Every line goes to stdout, flushed, beginning "watch: ".
//
// Costs: a few stat calls per check; a reload reads and builds one level, as loading one does.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace Engine {
class TypeRegistry;
}

class LevelWatcher final : public Engine::System {
public:
    // The registry must outlive the watcher.
    LevelWatcher(const Engine::TypeRegistry& registry, std::filesystem::path contentRoot, std::FILE* out);

    void OnInput(Engine::World& world) override;

private:
    using Stamp = std::filesystem::file_time_type;
    // The level file being played, or empty before the first level.
    std::filesystem::path CurrentLevelFile(Engine::World& world) const;
    // Files whose stamps differ from the last look (all of them on the first look, silently).
    std::vector<std::filesystem::path> Changed(const std::vector<std::filesystem::path>& files);
    void Reload(Engine::World& world, const std::filesystem::path& level);

    const Engine::TypeRegistry& _registry;
    std::filesystem::path _content;
    std::FILE* _out;
    std::vector<std::filesystem::path> _levelFiles;  // by index in the level list
    std::map<std::filesystem::path, Stamp> _stamps;
    std::chrono::steady_clock::time_point _nextCheck{};
    std::filesystem::path _watched;  // the level file of the last look
};
