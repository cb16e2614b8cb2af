#include <cstdio>

#include "app/Commands.h"
#include "engine/core/World.h"

// Headless placeholder until the window and the game scene exist: runs an empty world.
int RunGame(const RunOptions& options) {
    Engine::World world({std::make_unique<Engine::FixedStepClock>(options.frameTime), options.seed, true});
    long long frames = options.frames.value_or(600);
    world.Tick(static_cast<int>(frames));
    std::printf("ran %lld frames\n", frames);
    return 0;
}
