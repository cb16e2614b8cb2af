// Track lookups, following and measuring on a 20-segment curved track at 1,024 samples per segment
// (the follower's default). The linear scans are the lookups as a scan from the first table entry,
// measured in the same run as the search that replaces them.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/World.h"
#include "game/track/TrackFollow.h"
#include "game/track/TrackInfo.h"
#include "tests/game/track/TrackFixtures.h"

using Tarvex::TrackBuilder::Track;

namespace {

constexpr int kSegments = 20;
constexpr int kResolution = 1024;

const Track& MeasuredTrack() {
    static const Track track = [] {
        Track t = TrackTest::CurvedTrack(kSegments, 2024);
        t.EvaluateParameters(kResolution);
        return t;
    }();
    return track;
}

// Uniform queries over [0, high), cycled through so that every call looks up a new value.
std::vector<float> Queries(float high) {
    std::vector<float> queries(4096);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(0, high);
    for (float& q : queries) q = value(random);
    return queries;
}

template <float (*Lookup)(const Track&, float)>
void RunLookup(benchmark::State& state, float high) {
    const Track& track = MeasuredTrack();
    const std::vector<float> queries = Queries(high);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Lookup(track, queries[i]));
        i = (i + 1) & (queries.size() - 1);
    }
    state.counters["entries"] = static_cast<double>(track.LUT.size());
}

float SearchTimeFromDistance(const Track& t, float d) { return t.GetTimeFromDistance(d); }
float SearchDistanceFromTime(const Track& t, float x) { return t.GetDistanceFromTime(x); }

void BM_GetTimeFromDistance(benchmark::State& state) {
    RunLookup<SearchTimeFromDistance>(state, MeasuredTrack().LUT.back().Distance);
}
void BM_GetTimeFromDistance_LinearScan(benchmark::State& state) {
    RunLookup<TrackTest::LinearTimeFromDistance>(state, MeasuredTrack().LUT.back().Distance);
}
void BM_GetDistanceFromTime(benchmark::State& state) {
    RunLookup<SearchDistanceFromTime>(state, MeasuredTrack().LUT.back().Time);
}
void BM_GetDistanceFromTime_LinearScan(benchmark::State& state) {
    RunLookup<TrackTest::LinearDistanceFromTime>(state, MeasuredTrack().LUT.back().Time);
}

// A follower on that track, warping so that it keeps moving round it, facing its travel with an
// extra rotation: every step of Move runs.
void BM_TrackFollowMove(benchmark::State& state) {
    Engine::World world({.clock = std::make_unique<Engine::FixedStepClock>(), .seed = 1, .logToConsole = false});
    auto& info = world.CreateObject("Track").AddComponent<Tarvex::TrackBuilder::TrackInfo>();
    info.Track = TrackTest::CurvedTrack(kSegments, 2024);
    auto& follow = world.CreateObject("Player").AddComponent<Tarvex::TrackBuilder::TrackFollow>();
    follow.TrackInfo = info;
    follow.Behaviour = Tarvex::TrackBuilder::FollowBehaviour::Warp;
    follow.LookForward = true;
    follow.Rotation = Engine::Vector3(0, 5, 0);
    world.Tick();  // start-up: the table at 1,024 samples per segment
    for (auto _ : state) follow.Move(0.05f);
    benchmark::DoNotOptimize(follow.Distance());
}

void BM_EvaluateParameters1024(benchmark::State& state) {
    Track track = MeasuredTrack();
    for (auto _ : state) {
        track.EvaluateParameters(kResolution);
        benchmark::DoNotOptimize(track.LUT.data());
    }
}

}  // namespace

BENCHMARK(BM_GetTimeFromDistance);
BENCHMARK(BM_GetTimeFromDistance_LinearScan);
BENCHMARK(BM_GetDistanceFromTime);
BENCHMARK(BM_GetDistanceFromTime_LinearScan);
BENCHMARK(BM_TrackFollowMove);
BENCHMARK(BM_EvaluateParameters1024)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
