// The whole game headless (logic and physics, no rendering): frames per second over a level that
// autoplay wins, and the cost of swapping one level for the next.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/GameSetup.h"
#include "app/Shell.h"
#include "engine/core/World.h"
#include "engine/data/Signal.h"
#include "engine/scene/TypeRegistry.h"
#include "game/levels/LevelLoaderAsync.h"

namespace {

using namespace Engine;

struct Game {
    explicit Game(const RunOptions& options) : shell(options) {
        AddGameServices(shell.world(), options);
        std::filesystem::path content = std::filesystem::path(DD_SOURCE_DIR) / "content";
        RegisterGameTypes(registry, content);
        LoadGame(shell.world(), registry, content);
        if (options.level) StartAtLevel(shell.world(), *options.level);
    }
    Shell shell;
    TypeRegistry registry;
};

RunOptions Headless(int level) {
    RunOptions options;
    options.headless = true;
    options.autoplay = true;
    options.level = level;
    auto dir = std::filesystem::temp_directory_path() / "dunkdash-bench";
    std::filesystem::remove_all(dir);  // every run starts from no stored progress
    options.dataDir = dir.string();
    return options;
}

void BM_WholeLevelHeadless(benchmark::State& state) {
    long long frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();  // loading and tearing down are not part of playing
        auto game = std::make_unique<Game>(Headless(static_cast<int>(state.range(0))));
        World& world = game->shell.world();
        bool ended = false;
        for (const char* id : {"OnLevelWin", "OnLevelFail"})
            if (auto* signal = world.FindAsset<Signal>(id)) signal->AddListener([&ended] { ended = true; });
        world.Tick(3);  // the level is loaded
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        long long run = 0;
        while (!ended && run < 30000) {
            world.Tick();
            ++run;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += run;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_level"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frames_per_second"] = static_cast<double>(frames) / seconds;
}
BENCHMARK(BM_WholeLevelHeadless)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

// Destroying the level in play and creating the next one (its track mesh and collider included),
// up to the end of the frame in which the new level starts.
void BM_LevelSwap(benchmark::State& state) {
    Game game(Headless(1));
    World& world = game.shell.world();
    world.Tick(3);
    auto* loader = world.FindObjectOfType<Tarvex::LevelManager::LevelLoaderAsync>();
    if (!loader || !loader->levelSet) {
        state.SkipWithError("no level loader in the game scene");
        return;
    }
    const ObjectList& levels = *loader->levelSet;
    GameObject* current = nullptr;
    int next = 0;
    for (auto _ : state) {
        if (current) world.Destroy(*current);
        const GameObject& level = *levels.Get(next);
        next = (next + 1) % levels.Count();
        current = &world.Instantiate(level, level.transform().Position(), level.transform().Rotation());
        world.Tick();
    }
}
BENCHMARK(BM_LevelSwap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
