// Building a level's road from a 30-segment curved track with two gaps: the swept geometry alone,
// the whole build in a world with physics (mesh, collider tree, gap volumes), and the check that
// finds nothing changed.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "game/track/TrackInfo.h"
#include "game/track/TrackMeshBuilder.h"
#include "game/track/TrackMeshGeometry.h"
#include "game/track/TrackMeshProfile.h"
#include "tests/game/track/TrackFixtures.h"

using Tarvex::TrackBuilder::Track;
using Tarvex::TrackBuilder::TrackMeshBuilder;

namespace {

// Geometry collects one flag per segment from this count, and the gap indices 9 and 20 in
// LevelTrack must stay below it.
constexpr int kSegments = 30;

// Every benchmark here starts from this same road, so their times can be set side by side. The two
// toggled segments are far apart, which makes two separate gaps rather than one long one.
Track LevelTrack() {
    Track track = TrackTest::CurvedTrack(kSegments, 2024);
    track.ToggleSegmentStatus(9);
    track.ToggleSegmentStatus(20);
    return track;
}

std::vector<Engine::Vector3> PointsOf(const Track& track) {
    std::vector<Engine::Vector3> points;
    for (int i = 0; i < track.PointCount(); ++i) points.push_back(track[i]);
    return points;
}

// Points, flags, profile and settings are made once before the loop, so only Build is timed. The
// inputs never change, so the vertex count of the last iteration stands for the whole run.
void Geometry(benchmark::State& state) {
    Track track = LevelTrack();
    std::vector<Engine::Vector3> points = PointsOf(track);
    std::vector<bool> flags;
    for (int i = 0; i < kSegments; ++i) flags.push_back(track.GetSegmentStatus(i));
    auto profile = Tarvex::TrackBuilder::TrackMeshProfile::Road(2, 0.25f, 0.1f);
    Tarvex::TrackBuilder::TrackMeshSettings settings;
    // Taken from the registered Arg, so the benchmark runs once with resolution 16 and once with
    // 32.
    settings.resolution = static_cast<int>(state.range(0));
    settings.stripeLength = 1.5f;
    size_t vertices = 0;
    for (auto _ : state) {
        auto geometry = Tarvex::TrackBuilder::TrackMeshGeometry::Build(points, flags, profile, settings);
        vertices = geometry.vertices.size();
        benchmark::DoNotOptimize(geometry.triangles.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(Geometry)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

// Members are initialised in the order they are declared: owner needs world, and info needs owner.
// Reordering them would use a reference before it is bound.
struct Level {
    Engine::World world{{.clock = std::make_unique<Engine::FixedStepClock>(), .seed = 1, .logToConsole = false}};
    Engine::GameObject& owner = world.CreateObject("Track");
    Tarvex::TrackBuilder::TrackInfo& info = owner.AddComponent<Tarvex::TrackBuilder::TrackInfo>();
    TrackMeshBuilder* builder = nullptr;

    Level() {
        world.AddSystem<Engine::Physics>();
        info.Track = LevelTrack();
        Engine::GameObject& gap = world.CreateTemplate("Gap");
        gap.AddComponent<Engine::BoxCollider>().SetTrigger(true);
        // The builder gets its gap template before it joins the owner, so the template is already
        // set whenever the component first runs. The move hands over ownership, and the raw
        // pointer kept in builder only observes it.
        auto made = std::make_unique<TrackMeshBuilder>();
        made->gapVolumeTemplate = gap;
        builder = static_cast<TrackMeshBuilder*>(&owner.AddComponent(std::move(made)));
    }
};

// A point nudged up and back down between builds, so that every Rebuild does the work.
void WholeBuild(benchmark::State& state) {
    Level level;
    // A copy of the starting position, so each move is measured from the same place and the nudges
    // don't add up. The height goes 0.01, 0, 0.01 and so on.
    Engine::Vector3 anchor = level.info.Track[3];
    float lift = 0;
    for (auto _ : state) {
        lift = lift == 0 ? 0.01f : 0;
        level.info.Track.MovePoint(3, anchor + Engine::Vector3(0, lift, 0));
        level.builder->Rebuild();
        state.PauseTiming();
        level.world.Tick();  // carries out the replaced gap volumes' destruction
        state.ResumeTiming();
    }
    state.counters["builds"] = level.builder->BuildCount();
    // The collider sits on a child of the owner that is found by name, so renaming that child in
    // the builder breaks this lookup. Three indices make one triangle, hence the division: 300
    // entries are 100 triangles.
    const auto* collider =
        level.owner.transform().Find("TrackCollider")->gameObject().GetComponent<Engine::MeshCollider>();
    state.counters["colliderTriangles"] = static_cast<double>(collider->Triangles().size() / 3);
}
BENCHMARK(WholeBuild)->Unit(benchmark::kMicrosecond);

// Nothing moves between the calls, so the loop times the comparison and not a build. The builds
// counter shows this: it should stay far below the iteration count.
void UnchangedCheck(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.builder->Rebuild();
    state.counters["builds"] = level.builder->BuildCount();
}
BENCHMARK(UnchangedCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
