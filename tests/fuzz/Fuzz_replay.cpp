// Fuzz target: a run recording, read as `--replay FILE` reads it and, when it is valid, played for
// a few frames: its clock drives the world and its fingers, keys and focus changes reach the input.
#include <cstdint>
#include <fstream>
#include <memory>

#include "app/RunReplay.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzScratch scratch("replay");
    const std::filesystem::path file = scratch.WriteInput("fuzzed.rec", data, size);
    std::unique_ptr<RunReplay> replay;
    try {
        replay = std::make_unique<RunReplay>(RunReplay::Load(file.string()));
    } catch (const ReplayError&) {
        return 0;  // a located error is the answer to a bad recording
    }
    RunOptions options;
    replay->ApplyTo(options);
    Engine::World world({replay->Clock(), options.seed, false});
    auto& input = world.AddSystem<Engine::Input>();
    input.SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    input.SetSource(replay->Input());
    world.Tick(8);
    return 0;
}
