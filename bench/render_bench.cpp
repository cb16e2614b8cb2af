// Rendering a level-sized scene of 200 mesh renderers: track pieces, balls, obstacles, dots of the
// trajectory preview with their own materials, glass and decoration, with a line and particles.
// BM_DrawList measures the CPU side of a frame (gather, cull, sort, batch); BM_FrameOffscreen the
// whole render step through GL ES on SDL's offscreen driver, where Mesa's llvmpipe also
// rasterises on the CPU, so it measures this machine's software GPU as much as the engine.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GLDevice.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Window.h"

namespace {

using namespace Engine;

// Both benchmarks measure this one scene. The world is declared first because members initialise
// in order and shaders is a reference obtained from it; camera also refers to a component in that
// world, so neither may be used once the Level is gone.
struct Level {
    World world{{.clock = std::make_unique<FixedStepClock>(1.0 / 60.0), .seed = 1, .logToConsole = false}};
    ShaderRegistry& shaders = world.AddSystem<ShaderRegistry>();
    Camera* camera = nullptr;
    // Counted by the add lambda rather than set by hand: 50 + 20 + 50 + 25 + 15 + 20 + 10 + 10 =
    // 200.
    int meshRenderers = 0;

    Level() {
        // The same 540 by 960 as the window in BM_FrameOffscreen; BM_DrawList opens no window, so
        // this is its only source of a screen size.
        world.AddSystem<Screen>(540, 960);
        world.AddSystem<AnimationSystem>();
        GameObject& eye = world.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0, 6, -12});
        eye.transform().LookAt({0, 0, 20});
        camera = &eye.AddComponent<Camera>();
        world.CreateObject("Sun").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});

        Mesh& cube = world.CreateAsset<Mesh>("cube", Primitives::Cube());
        Mesh& sphere = world.CreateAsset<Mesh>("sphere", Primitives::Sphere());
        Mesh& cylinder = world.CreateAsset<Mesh>("cylinder", Primitives::Cylinder());
        Mesh& torus = world.CreateAsset<Mesh>("torus", Primitives::Torus());
        // The explicit reference return type matters: without it the lambda would deduce a plain
        // Material and return a copy instead of the asset held by the world.
        auto material = [&](const char* id, const char* shader) -> Material& {
            return world.CreateAsset<Material>(id, shaders.Find(shader));
        };
        Material& track = material("track", "Lit");
        Material& trackEdge = material("trackEdge", "Lit");
        Material& ball = material("ball", "Lit");
        Material& obstacle = material("obstacle", "Lit");
        Material& bar = material("bar", "Lit");
        Material& dot = material("dot", "Lit");
        Material& glass = material("glass", "Transparent");
        Material& decoration = material("decoration", "Unlit");

        // Every mesh renderer goes through here so that the count stays right. It returns the
        // component by reference so that a caller can go on to change it, as the trajectory dots
        // do.
        auto add = [&](Mesh& mesh, Material& m, Vector3 position, Vector3 scale) -> MeshRenderer& {
            GameObject& object = world.CreateObject("piece");
            object.transform().SetPosition(position);
            object.transform().SetLocalScale(scale);
            ++meshRenderers;
            return object.AddComponent<MeshRenderer>(&mesh, &m);
        };
        // The track starts behind the camera and runs 250 m ahead: the first pieces are culled.
        for (int i = 0; i < 50; ++i) add(cube, track, {0, -0.5f, -30 + 5.0f * i}, {3, 0.3f, 5});
        // Odd and even pieces take opposite sides, so each side gets one every 25 m.
        for (int i = 0; i < 20; ++i)
            add(cube, trackEdge, {i % 2 ? 1.6f : -1.6f, -0.3f, -30 + 12.5f * i}, {0.2f, 0.4f, 12});
        // i % 3 - 1 cycles through -1, 0 and 1, which spreads the balls over x = -0.8, 0 and 0.8,
        // with z running from 0 to 196.
        for (int i = 0; i < 50; ++i) add(sphere, ball, {(i % 3 - 1) * 0.8f, 0.5f, 4.0f * i}, Vector3(0.5f));
        for (int i = 0; i < 25; ++i)
            add(cylinder, obstacle, {(i % 2 ? 1 : -1) * 0.9f, 0.5f, 8.0f * i + 3}, {0.4f, 0.5f, 0.4f});
        for (int i = 0; i < 15; ++i) add(cube, bar, {0, 1.2f, 15.0f * i + 6}, {3, 0.2f, 0.2f});
        // Alpha falls from 1 at the first dot to 1 - 0.04 * 19 = 0.24 at the last, so no dot is
        // fully transparent.
        for (int i = 0; i < 20; ++i)  // trajectory dots fade one by one: each has its own material
            add(sphere, dot, {0, 0.5f + 0.1f * i, 1.0f + 0.5f * i}, Vector3(0.1f))
                .GetMaterial()
                .SetMainColor({1, 1, 1, 1 - 0.04f * i});
        for (int i = 0; i < 10; ++i) add(sphere, glass, {(i % 2 ? 2.5f : -2.5f), 1.5f, 20.0f * i}, Vector3(1.2f));
        for (int i = 0; i < 10; ++i) add(torus, decoration, {(i % 2 ? 4.0f : -4.0f), 2, 25.0f * i}, Vector3(1.5f));

        auto& line = world.CreateObject("preview").AddComponent<LineRenderer>();
        line.SetPositionCount(11);
        // Eleven points, hence the inclusive bound. 0.314 * 10 is about pi, so the line is one
        // arch: y starts at 0.5, peaks near 2.5 at i = 5 and returns to about 0.5 at z = 5.
        for (int i = 0; i <= 10; ++i) line.SetPosition(i, {0, 0.5f + 2 * std::sin(0.314f * i), 0.5f * i});
        auto& sparks = world.CreateObject("glow").AddComponent<ParticleSystem>();
        // 40 particles a second, each living one second, settle at about 40 alive. The 120 ticks
        // below last 2 s at 1/60 s each, well past that point.
        sparks.rateOverTime = 40;
        sparks.startLifetime = {1, 1};
        world.Tick(120);  // particles reach their steady number, every list its size
    }
};

// Calls Build directly, without a window or GL. The world is not ticked inside the loop, so every
// iteration builds its list from the same scene.
void BM_DrawList(benchmark::State& state) {
    Level level;
    DrawList list(level.shaders);
    // One build before the allocation count is read, so that the list's first growth is not
    // charged to the measured frames.
    list.Build(level.world, *level.camera);
    long long before = BenchSupport::allocations.load();
    for (auto _ : state) {
        list.Build(level.world, *level.camera);
        benchmark::DoNotOptimize(list.Batches().data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::allocations.load() - before) / static_cast<double>(state.iterations());
    // These are numbers from the latest build, not sums over the run, so they are not divided by
    // the iterations.
    state.counters["mesh_renderers"] = level.meshRenderers;
    state.counters["culled"] = list.Stats().culled;
    state.counters["items"] = list.Stats().items;
    state.counters["batches"] = list.Stats().batches;
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

void BM_FrameOffscreen(benchmark::State& state) {
    // Declared before the level and the device so that, with locals destroyed in reverse order,
    // the window outlives both. It sits outside the try block for the same reason.
    std::unique_ptr<Window> window;
    try {
        window = std::make_unique<Window>(WindowOptions{"bench", 540, 960, true, false});
    } catch (const WindowError& error) {
        // A machine that cannot open the window reports this benchmark as skipped with the reason,
        // and the other benchmark still runs.
        state.SkipWithError(error.what());
        return;
    }
    Level level;
    GLDevice device(level.world.log());
    // Added only after the Level constructor has run its 120 ticks, so that warm-up happens
    // without this renderer.
    RenderSystem& renderer = level.world.AddSystem<RenderSystem>(device, level.shaders);
    for (int i = 0; i < 3; ++i) renderer.OnRender(level.world);  // uploads and shader builds
    // Waits for the warm-up's GL work to end; otherwise the remainder would be timed in the first
    // iteration.
    glFinish();
    for (auto _ : state) {
        renderer.OnRender(level.world);
        // GL calls may return before the drawing is done. Waiting here makes the time cover the
        // finished frame and not just the submission of its commands.
        glFinish();
    }
    state.counters["draw_calls"] = renderer.Stats().device.drawCalls;
    state.counters["program_binds"] = renderer.Stats().device.programBinds;
    state.counters["material_binds"] = renderer.Stats().device.materialBinds;
}
BENCHMARK(BM_FrameOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
