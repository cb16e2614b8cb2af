// The interface's share of a frame, headless: scripted input sampled, 200 buttons with labels laid
// out, and a finger dragged across them (a raycast and hover events every frame). And laying out a
// paragraph of text again, as a label does when its text changes.
// Counter "allocs_per_frame" / "allocs_per_layout": heap allocations in the steady state.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/detail/TextLayout.h"

namespace {

using namespace Engine;

const std::string kFont = std::string(DD_SOURCE_DIR) + "/content/fonts/DejaVuSans.ttf";

// Both anchors are the same point of the parent, given as fractions of it, so the element doesn't
// stretch with the parent and sizeDelta alone sets its size.
RectTransform& Element(World& world, Transform& parent, Vector2 anchor, Vector2 size) {
    GameObject& object = world.CreateObject("e", &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.sizeDelta = size;
    return rect;
}

void BM_InterfaceFrameWith200Buttons(benchmark::State& state) {
    World world({.clock = std::make_unique<FixedStepClock>(1.0 / 60.0), .seed = 1, .logToConsole = false});
    world.AddSystem<Screen>(1080, 1920);
    auto script = std::make_unique<ScriptedInput>();
    // The drag is spread over a million frames so that the finger is still down and moving while
    // the loop runs. It advances about 0.001 across and 0.0012 up or down per frame (1080 and 1200
    // divided by 1,000,000).
    script->Drag(ScriptTime::Frames(1), Vector2(0, 400), Vector2(1080, 1600), ScriptTime::Frames(1000000));
    world.AddSystem<Input>(std::move(script)).SetScreenSize({1080, 1920});
    world.AddSystem<UiSystem>();
    Font font(kFont);
    GameObject& root = world.CreateObject("canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    int clicks = 0;
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 10; ++column) {
            // The half added to column and row centres each button in its cell: column 0 is at
            // 0.05 and column 9 at 0.95. On a 1080 x 1920 canvas the cells are 108 x 96, so
            // buttons of 100 x 90 don't overlap.
            RectTransform& rect =
                Element(world, root.transform(), {(column + 0.5f) / 10, (row + 0.5f) / 20}, {100, 90});
            rect.gameObject().AddComponent<Image>();
            rect.gameObject().AddComponent<Button>().onClick.Add([&clicks] { ++clicks; });
            Text& label = Element(world, rect.transform(), {0.5f, 0.5f}, {100, 90}).gameObject().AddComponent<Text>();
            label.font = &font;
            label.text = "Level " + std::to_string(row * 10 + column);
        }
    // Two simulated seconds at 60 frames each, run before the count is read, so that one-time work
    // of the first frames is left out of the allocation figure.
    world.Tick(120);
    long long before = BenchSupport::allocations.load();
    for (auto _ : state) world.Tick();
    // An average over the measured frames: 500 allocations in 1,000 frames would show as 0.5, so a
    // value between 0 and 1 means that only some frames allocate.
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::allocations.load() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_InterfaceFrameWith200Buttons)->Unit(benchmark::kMicrosecond);

void BM_LayOutAParagraph(benchmark::State& state) {
    Font font(kFont);
    // Asked for at 40, the same size that the settings below give, so the layout and its glyphs
    // agree.
    GlyphAtlas& atlas = font.Atlas(40);
    TextLayout layout;
    const std::string text =
        "Tap to jump, collect the balls and carry them to the hoop. Three hits and the run is over.";
    TextSettings settings{40, TextAnchor::MiddleCenter, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate,
                          1,  {-300, -200, 600, 400}};
    layout.Build(text, atlas, settings);  // glyphs drawn, buffers grown
    long long before = BenchSupport::allocations.load();
    for (auto _ : state) {
        // The same layout object is built again each time, so the loop measures a rebuild into
        // buffers that already exist. A fresh TextLayout here would add its first growth to every
        // iteration.
        layout.Build(text, atlas, settings);
        benchmark::DoNotOptimize(layout.Quads().data());
    }
    state.counters["allocs_per_layout"] =
        static_cast<double>(BenchSupport::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LayOutAParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
