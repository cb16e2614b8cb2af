#pragma once
// The real game run in this process, as `dunkdash` runs it (its shell, services and content, and
// `options.level` when given), for tests that look at the world between frames through
// `shell.stopWhen`, which is called before every frame. It plays on a fresh data folder of its
// own, removed once the game is gone. Throws ShellError when the options cannot run here.
#include <unistd.h>
#include <filesystem>
#include <string>

#include "app/GameSetup.h"
#include "app/RunOptions.h"
#include "app/Shell.h"
#include "engine/scene/TypeRegistry.h"

namespace E2E {

// A folder under the temporary one, empty at the start and removed at the end.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / ("dunkdash-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};

// A headless run from `level` that ends after `frames` at the latest, quiet up to warnings.
inline RunOptions HeadlessAt(int level, long long frames) {
    RunOptions options;
    options.headless = true;
    options.level = level;
    options.frames = frames;
    options.logLevel = Engine::LogLevel::Warning;
    return options;
}

struct GameInProcess {
    GameInProcess(RunOptions runOptions, const std::string& name)
        : data(name), options(WithData(std::move(runOptions), data)), shell(options) {
        Engine::World& world = shell.world();
        AddGameServices(world, options);
        std::filesystem::path content = std::filesystem::path(DD_SOURCE_DIR) / "content";
        RegisterGameTypes(registry, content);
        LoadGame(world, registry, content);
        if (options.level) StartAtLevel(world, *options.level);
    }

    Engine::World& world() { return shell.world(); }

    ScratchFolder data;  // first: removed after the world has closed its files in it
    RunOptions options;
    Shell shell;
    Engine::TypeRegistry registry;

private:
    static RunOptions WithData(RunOptions options, const ScratchFolder& folder) {
        options.dataDir = folder.path.string();
        return options;
    }
};

}  // namespace E2E
