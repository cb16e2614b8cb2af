// The engine's frame: 1,000 objects with an Update each, headless.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/World.h"

namespace {

struct Spinner : Engine::Script<Spinner> {
    float angle = 0;
    void Update() override { angle += 90.0f * world().time().DeltaTime(); }
};

void BM_FrameOf1000Updates(benchmark::State& state) {
    Engine::World world(
        {.clock = std::make_unique<Engine::FixedStepClock>(1.0 / 60.0), .seed = 1, .logToConsole = false});
    for (int i = 0; i < 1000; ++i) world.CreateObject("spinner").AddComponent<Spinner>();
    world.Tick(120);  // past Start and the first growth of every list
    long long before = BenchSupport::allocations.load();
    for (auto _ : state) world.Tick();
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameOf1000Updates)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
