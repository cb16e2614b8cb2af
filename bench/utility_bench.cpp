// Poisson disc sampling at the size the game's tools might ask for: about 10,000 points in a
// 100 x 100 region. The grid keeps each acceptance test to 5 x 5 cells, so the cost grows with
// the number of points, not with its square.
#include <benchmark/benchmark.h>

#include "game/utility/PoissonDiscSampling.h"

namespace {

using Tarvex::Utility::PoissonDiscSampling;

void BM_PoissonDisc10kPointsIn100x100(benchmark::State& state) {
    // A radius of 0.79 fills 100 x 100 with about 10,000 points.
    const float radius = 0.79f;
    size_t points = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        Engine::Random random(seed++);
        auto result = PoissonDiscSampling::GeneratePoints(radius, {100, 100}, random);
        points = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["points/s"] = benchmark::Counter(
        static_cast<double>(points) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PoissonDisc10kPointsIn100x100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
