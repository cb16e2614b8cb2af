// Fuzz target: a scripted-input file, read as `--input` reads it and, when it is valid, played for
// a few frames into the world's input.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<Engine::ScriptedInput> script;
    try {
        script = std::make_unique<Engine::ScriptedInput>(Engine::ScriptedInput::Parse(text, "fuzzed.txt"));
    } catch (const Engine::ScriptedInputError&) {
        return 0;  // a located error is the answer to a bad script
    }
    Engine::World world({std::make_unique<Engine::FixedStepClock>(1.0 / 60.0), 1, false});
    auto& input = world.AddSystem<Engine::Input>();
    input.SetScreenSize({540, 960});
    input.SetSource(std::move(script));
    world.Tick(8);
    return 0;
}
