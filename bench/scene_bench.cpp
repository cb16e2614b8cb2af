// Loading and instantiating a level-sized template: 500 objects with three components each, every
// component wired (an asset reference and an event list whose calls target objects and components
// inside the template, so that Instantiate remaps them). Target: load + instantiate under 10 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"

namespace {

constexpr int kGroups = 25;
constexpr int kPerGroup = 19;  // items per group; with the group objects, 25 * 20 = 500 wired objects

// Returns one object as JSON text. The path is the object's own route from the root, such as
// Level/Group2/Item3, and a # with a component type after it targets that component. Three of its
// four calls therefore point back at the object itself, the fourth at an asset. The children
// argument is a comma-joined list without brackets; when empty, the key is left out. Nothing is
// escaped, so names must not contain quotes or backslashes.
std::string ObjectJson(const std::string& name, const std::string& path, const std::string& children) {
    return "{\"name\": \"" + name +
           "\", \"transform\": {\"position\": [1, 0, 2], \"rotation\": [0, 90, 0]}, "
           "\"components\": ["
           "{\"type\": \"SignalListener\", \"signal\": \"bench.start\", \"response\": ["
           "{\"target\": \"" +
           path +
           "\", \"handler\": \"SetActive\", \"argument\": true},"
           "{\"target\": \"" +
           path +
           "#IntSignalListener\", \"handler\": \"SetEnabled\", \"argument\": true}]},"
           "{\"type\": \"IntSignalListener\", \"signal\": \"bench.level\", \"response\": ["
           "{\"asset\": \"bench.score\", \"handler\": \"SetValue\"}]},"
           "{\"type\": \"SharedIntListener\", \"variable\": \"bench.score\", \"response\": ["
           "{\"target\": \"" +
           path + "#SignalListener\", \"handler\": \"SetEnabled\", \"argument\": false}]}]" +
           (children.empty() ? "" : ", \"children\": [" + children + "]") + "}";
}

// Builds from the inside out, because a group's text needs its finished children. Item names
// repeat in every group; only the group part of the path tells them apart. The Level prefix must
// match the root's name at the end.
std::string LevelJson() {
    std::string groups;
    for (int g = 0; g < kGroups; ++g) {
        std::string group = "Group" + std::to_string(g), children;
        for (int i = 0; i < kPerGroup; ++i) {
            std::string name = "Item" + std::to_string(i);
            // The comma goes before every item but the first, as JSON allows none after the last.
            if (i) children += ",";
            children += ObjectJson(name, "Level/" + group + "/" + name, "");
        }
        if (g) groups += ",";
        groups += ObjectJson(group, "Level/" + group, children);
    }
    // A bare root holding 25 groups of 20 wired objects.
    return "{\"root\": {\"name\": \"Level\", \"children\": [" + groups + "]}}";
}

// The folder must stay the first member: the other two paths are built from it, and members
// initialise in declaration order.
struct Files {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "dd_scene_bench";
    std::filesystem::path assets = folder / "assets.json";
    std::filesystem::path level = folder / "level.json";
    Files() {
        std::filesystem::create_directories(folder);
        // The ids must match those used in ObjectJson. Each stream is a temporary, so its file is
        // flushed and closed at the end of the statement, before a loader reads it.
        std::ofstream(assets) << R"({"assets": [{"id": "bench.start", "type": "Signal"},
            {"id": "bench.level", "type": "IntSignal"}, {"id": "bench.score", "type": "SharedInt"}]})";
        std::ofstream(level) << LevelJson();
    }
};

// The files are written once, on the first call. That call comes from the Scratch constructor,
// which runs outside the timed sections.
const Files& BenchFiles() {
    static Files files;
    return files;
}

Engine::TypeRegistry& Registry() {
    static Engine::TypeRegistry registry;
    // The comma operator runs the registration and yields true, so initialising this static
    // registers the types exactly once, however often the function is called.
    static bool registered = (Engine::RegisterSceneTypes(registry), true);
    (void)registered;
    return registry;
}

// The world comes before the loader, which is constructed with it and is destroyed first. Assets
// are loaded here so that the template's signals and variable exist before LoadTemplate is called.
struct Scratch {
    Engine::World world{{.clock = std::make_unique<Engine::FixedStepClock>(), .seed = 1, .logToConsole = false}};
    Engine::SceneLoader loader{world, Registry()};
    Scratch() { loader.LoadAssets(BenchFiles().assets); }
};

// Each iteration gets a new world, so no load finds a template left by an earlier one. Building
// and destroying that world is not timed.
void BM_LoadTemplate500(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scratch = std::make_unique<Scratch>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(&scratch->loader.LoadTemplate(BenchFiles().level));
        state.PauseTiming();
        scratch.reset();
        state.ResumeTiming();
    }
}

// Loads the template once and times only the copying.
void BM_Instantiate500(benchmark::State& state) {
    Scratch scratch;
    Engine::GameObject& level = scratch.loader.LoadTemplate(BenchFiles().level);
    for (auto _ : state) {
        Engine::GameObject& copy = scratch.world.Instantiate(level);
        benchmark::DoNotOptimize(&copy);
        // Removing the copy and running the frame after it are left out of the time; without the
        // removal, copies would pile up in the world.
        state.PauseTiming();
        scratch.world.Destroy(copy);
        scratch.world.Tick();
        state.ResumeTiming();
    }
}

// Times both steps together in a new world, so each measured copy is the first made from its
// template.
void BM_LoadAndInstantiate500(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scratch = std::make_unique<Scratch>();
        state.ResumeTiming();
        Engine::GameObject& level = scratch->loader.LoadTemplate(BenchFiles().level);
        benchmark::DoNotOptimize(&scratch->world.Instantiate(level));
        state.PauseTiming();
        scratch.reset();
        state.ResumeTiming();
    }
}

}  // namespace

// Reported in milliseconds, to compare directly with the 10 ms target.
BENCHMARK(BM_LoadTemplate500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Instantiate500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndInstantiate500)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
