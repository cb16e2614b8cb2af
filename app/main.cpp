// dunkdash: the game executable.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/core/World.h"

int main(int argc, char** argv) {
    CLI::App app{"Dunk Dash"};
    bool headless = false;
    int frames = 600;
    app.add_flag("--headless", headless, "run without a window, at a fixed frame time");
    app.add_option("--frames", frames, "stop after this many frames");
    CLI11_PARSE(app, argc, argv);

    Engine::World world({std::make_unique<Engine::FixedStepClock>(), 12345, true});
    world.Tick(frames);
    std::printf("ran %d frames\n", frames);
    return 0;
}
