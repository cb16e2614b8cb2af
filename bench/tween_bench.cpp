// Tween stepping cost: 1,000 running tweens advanced by one frame (target: under 100 us, no
// allocation), and 1,000 back-and-forth chains whose completions start the next tween, as the
// obstacle bars do. Allocations are counted by replacing the global operator new and reported per
// frame as the counter "allocs_per_frame".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace {
std::atomic<long long> gAllocations{0};
}

// operator new[] and the nothrow forms of libstdc++ go through this one. GCC takes the free() in
// the replaced deletes for a mismatch with new; here new is malloc, so they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace Engine;

WorldOptions Headless() {
    WorldOptions options;
    options.clock = std::make_unique<FixedStepClock>(1.0 / 60.0);
    options.logToConsole = false;
    return options;
}

// Runs `frame` once per iteration and reports the allocations it made per frame.
template <class F>
void MeasureFrames(benchmark::State& state, F frame) {
    long long before = gAllocations.load();
    for (auto _ : state) frame();
    long long allocations = gAllocations.load() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// 1,000 tweens of every kind, each on its own transform, long enough never to end.
void BM_Step1000RunningTweens(benchmark::State& state) {
    World world(Headless());
    Tweens& tweens = world.AddSystem<Tweens>();
    std::vector<float> values(150, 0.f);
    std::vector<Color> colours(50);
    const Ease eases[] = {Ease::Unset, Ease::OutBack, Ease::InOutSine, Ease::OutBounce, Ease::OutElastic, Ease::Linear};
    constexpr float kLong = 1e6f;
    for (int i = 0; i < 1000; ++i) {
        Transform& t = world.CreateObject().transform();
        Ease ease = eases[i % 6];
        if (i < 400) {
            tweens.Move(t, Vector3(static_cast<float>(i), 1, 2), kLong).SetEase(ease);
        } else if (i < 600) {
            tweens.MoveX(t, -4, kLong).SetEase(ease).SetDelay(0.01f);
        } else if (i < 750) {
            tweens.Scale(t, Vector3(2), kLong).SetEase(ease).SetClock(TweenClock::Real);
        } else if (i < 900) {
            float* v = &values[static_cast<size_t>(i - 750)];
            tweens
                .Float(
                    &t, [v] { return *v; }, [v](float x) { *v = x; }, 1, kLong)
                .SetEase(ease);
        } else if (i < 950) {
            Color* c = &colours[static_cast<size_t>(i - 900)];
            tweens
                .Alpha(
                    &t, [c] { return *c; }, [c](const Color& x) { *c = x; }, 0, kLong)
                .SetEase(ease);
        } else {
            tweens.Shake(t, kLong, Vector3(0.3f), 10000, 90).SetEase(ease);
        }
    }
    world.Tick();  // past the frame they were created in
    MeasureFrames(state, [&] { tweens.OnAnimate(world); });
    state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_Step1000RunningTweens)->Unit(benchmark::kMicrosecond);

// 1,000 bars sliding out and back with a pause before each slide; every completion starts the next
// tween, so records are retired and reused every frame. Whole world frames.
void BM_Frame1000TweenChains(benchmark::State& state) {
    World world(Headless());
    Tweens& tweens = world.AddSystem<Tweens>();
    struct Bar {
        Tweens* tweens;
        Transform* transform;
        float length;
        bool out = false;
        void Slide() {
            out = !out;
            tweens->MoveX(*transform, out ? -4.f : 0.f, length).SetDelay(length).OnComplete([this] { Slide(); });
        }
    };
    tweens.Reserve(2000);  // every bar's tween, and its successor in the frame where it ends
    std::vector<Bar> bars;
    bars.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        bars.push_back({&tweens, &world.CreateObject().transform(), 0.1f + 0.01f * static_cast<float>(i % 50)});
        bars.back().Slide();
    }
    world.Tick(600);
    MeasureFrames(state, [&] { world.Tick(); });
    state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_Frame1000TweenChains)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
