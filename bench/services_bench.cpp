// What a stored setting costs: a read is a lookup; a durable write waits for an fsync.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/services/Analytics.h"
#include "engine/services/Settings.h"

namespace {

struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dd-services-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

void SettingsGet(benchmark::State& state) {
    ScratchFolder folder;
    Engine::Log log(false);
    Engine::Settings settings(log, folder.path);
    settings.Set("LevelIndex", 7);
    for (auto _ : state) benchmark::DoNotOptimize(settings.Get("LevelIndex"));
}
BENCHMARK(SettingsGet);

void SettingsSet(benchmark::State& state) {
    ScratchFolder folder;
    Engine::Log log(false);
    Engine::Settings settings(log, folder.path);
    int value = 0;
    for (auto _ : state) settings.Set("LevelIndex", ++value);
}
BENCHMARK(SettingsSet)->UseRealTime();

// The sending side only: what a progression report costs the frame.
void AnalyticsSend(benchmark::State& state) {
    ScratchFolder folder;
    Engine::Log log(false);
    Engine::Analytics analytics(log, folder.path);
    analytics.Initialize();
    for (auto _ : state) analytics.NewProgressionEvent(Engine::ProgressionStatus::Start, "Level 007");
    analytics.Shutdown();
}
BENCHMARK(AnalyticsSend);

}  // namespace

BENCHMARK_MAIN();
