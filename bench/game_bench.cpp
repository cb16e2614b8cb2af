// The whole game: frames per second headless (logic and physics, no rendering) over a level that
// autoplay wins, the cost of swapping one level for the next, and the processor time of a
// rendered frame.
// Counters of the whole level: "frames_per_second" (wall clock, as always), "frames_per_cpu_second"
// (this thread's processor time, steadier on a busy machine), "allocs_per_frame" (heap allocations
// on the frame's thread through operator new: our code and the libraries it calls; the analytics
// writer's thread is not counted) and "bullet_allocs_per_step" (Bullet's own, through its
// allocator, per physics step of 0.02 s), "frame_us" (wall clock per frame), "physics_us" (the
// physics system's fixed steps per frame, timed in the same frames by World::TimeFixedSteps:
// syncing, Bullet's step, reading back, contacts and their callbacks) and "frame_over_physics"
// (the two's ratio). BM_SteadyFrame counts the allocations of frames in which nothing but
// running happens.
// Stored progress goes to a folder of this process's own under the system's temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

#include "app/GameSetup.h"
#include "app/Shell.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/BulletAllocationCounter.h"
#include "engine/core/World.h"
#include "engine/data/Signal.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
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

// This process's folder for stored progress, removed when the program ends: two benchmark runs
// at once must not share one.
const std::filesystem::path& DataFolder() {
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("dunkdash-bench-" + std::to_string(getpid()));
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

RunOptions Headless(int level, bool headless = true) {
    RunOptions options;
    options.headless = headless;
    options.offscreen = !headless;
    options.autoplay = true;
    options.level = level;
    std::filesystem::remove_all(DataFolder());  // every run starts from no stored progress
    options.dataDir = DataFolder().string();
    return options;
}

double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
double ThreadSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// Heap allocations of both kinds over a stretch of frames.
struct AllocationCount {
    long long ours = BenchSupport::threadAllocations;
    long long bullet = BenchSupport::bulletAllocations.load();
    double fixedSteps;
    explicit AllocationCount(const World& world) : fixedSteps(FixedSteps(world)) {}
    static double FixedSteps(const World& world) {
        return world.time().TimeSinceStartPrecise() / Time::kFixedDeltaTime;
    }
    void Report(benchmark::State& state, const World& world, long long frames) const {
        double steps = std::max(1.0, FixedSteps(world) - fixedSteps);
        state.counters["allocs_per_frame"] =
            static_cast<double>(BenchSupport::threadAllocations - ours) / static_cast<double>(std::max(1LL, frames));
        state.counters["bullet_allocs_per_step"] =
            static_cast<double>(BenchSupport::bulletAllocations.load() - bullet) / steps;
    }
};

void BM_WholeLevelHeadless(benchmark::State& state) {
    long long frames = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    long long ours = 0, bullet = 0;
    double steps = 0;
    double physicsSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();  // loading and tearing down are not part of playing
        auto game = std::make_unique<Game>(Headless(static_cast<int>(state.range(0))));
        World& world = game->shell.world();
        bool ended = false;
        for (const char* id : {"OnLevelWin", "OnLevelFail"})
            if (auto* signal = world.FindAsset<Signal>(id)) signal->AddListener([&ended] { ended = true; });
        world.Tick(3);  // the level is loaded
        world.TimeFixedSteps(world.TryGet<Physics>());
        state.ResumeTiming();
        AllocationCount allocations(world);
        double cpuStart = ThreadSeconds();
        auto start = std::chrono::steady_clock::now();
        long long run = 0;
        while (!ended && run < 30000) {
            world.Tick();
            ++run;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += ThreadSeconds() - cpuStart;
        ours += BenchSupport::threadAllocations - allocations.ours;
        bullet += BenchSupport::bulletAllocations.load() - allocations.bullet;
        steps += AllocationCount::FixedSteps(world) - allocations.fixedSteps;
        frames += run;
        physicsSeconds += world.TimedSeconds();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_level"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frames_per_second"] = static_cast<double>(frames) / seconds;
    state.counters["frames_per_cpu_second"] = static_cast<double>(frames) / cpuSeconds;
    state.counters["allocs_per_frame"] = static_cast<double>(ours) / static_cast<double>(frames);
    state.counters["bullet_allocs_per_step"] = static_cast<double>(bullet) / std::max(1.0, steps);
    state.counters["frame_us"] = seconds * 1e6 / static_cast<double>(frames);
    state.counters["physics_us"] = physicsSeconds * 1e6 / static_cast<double>(frames);
    state.counters["frame_over_physics"] = seconds / std::max(1e-12, physicsSeconds);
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

// Frames of level 3 while the character only runs: 60 frames from 20 frames after the camera's
// introduction hands over (introAnimationOver; frame 60 in a scene without one), before the
// first tap of autoplay (7 m into the run) and the first ball. Nothing happens but the frame
// itself, so nothing should allocate.
void BM_SteadyFrame(benchmark::State& state) {
    Game game(Headless(3));
    World& world = game.shell.world();
    bool introOver = false;
    auto* intro = world.FindAsset<Signal>("introAnimationOver");
    if (intro) intro->AddListener([&introOver] { introOver = true; });
    while (intro && !introOver && world.time().FrameCount() < 2000) world.Tick();
    world.Tick(intro ? 20 : 60);
    long long frames = 0;
    AllocationCount allocations(world);
    for (auto _ : state) {
        world.Tick();
        ++frames;
    }
    allocations.Report(state, world, frames);
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond)->Iterations(60);

}  // namespace

// A rendered frame of level 10 on SDL's offscreen driver (Mesa's llvmpipe draws on the CPU, in
// threads of its own): the frame, its drawing and the swap, from frame 60 on. Counters per frame:
// "main_thread_cpu_ms" (the game's thread: simulation, draw lists, GL calls) and
// "process_cpu_ms" (with the software GPU's threads).
void BM_RenderedFrame(benchmark::State& state) {
    Game game(Headless(static_cast<int>(state.range(0)), false));
    World& world = game.shell.world();
    Window* window = game.shell.window();
    if (!window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    world.Tick(60);
    double thread = ThreadSeconds();
    double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    long long frames = 0;
    for (auto _ : state) {
        world.Tick();
        window->SwapBuffers();
        ++frames;
    }
    double count = static_cast<double>(std::max(1LL, frames));
    state.counters["main_thread_cpu_ms"] = (ThreadSeconds() - thread) * 1e3 / count;
    state.counters["process_cpu_ms"] = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process) * 1e3 / count;
}
BENCHMARK(BM_RenderedFrame)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(300);

// What the GPU is asked for in a rendered frame of level 10, from frame 60 on: the averages per
// frame of draw calls, instances, program, material and mesh binds, render-state switches and
// indices (vertex work), and the draw lists' renderers, culled renderers and batches. The time
// is the same frame's as BM_RenderedFrame's.
void BM_RenderedFrameDraws(benchmark::State& state) {
    Game game(Headless(static_cast<int>(state.range(0)), false));
    World& world = game.shell.world();
    Window* window = game.shell.window();
    RenderSystem* renderer = game.shell.renderer();
    if (!window || !renderer) {
        state.SkipWithError("no offscreen window");
        return;
    }
    world.Tick(60);
    DeviceStats device;
    DrawListStats lists;
    long long frames = 0;
    for (auto _ : state) {
        world.Tick();
        window->SwapBuffers();
        const RenderStats& s = renderer->Stats();
        device.drawCalls += s.device.drawCalls;
        device.instances += s.device.instances;
        device.programBinds += s.device.programBinds;
        device.materialBinds += s.device.materialBinds;
        device.meshBinds += s.device.meshBinds;
        device.stateChanges += s.device.stateChanges;
        device.indices += s.device.indices;
        lists.renderers += s.drawList.renderers;
        lists.culled += s.drawList.culled;
        lists.batches += s.drawList.batches;
        ++frames;
    }
    double count = static_cast<double>(std::max(1LL, frames));
    auto per = [&](const char* name, double total) { state.counters[name] = total / count; };
    per("draw_calls", device.drawCalls);
    per("instances", device.instances);
    per("program_binds", device.programBinds);
    per("material_binds", device.materialBinds);
    per("mesh_binds", device.meshBinds);
    per("state_changes", device.stateChanges);
    per("indices", static_cast<double>(device.indices));
    per("renderers", lists.renderers);
    per("culled", lists.culled);
    per("batches", lists.batches);
}
BENCHMARK(BM_RenderedFrameDraws)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(300);

int main(int argc, char** argv) {
    BenchSupport::CountBulletAllocations();  // before the first Bullet object
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
