#include "app/Shell.h"

#include <csignal>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <SDL_hints.h>

#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/GLDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Window.h"

namespace {

// SIGINT and SIGTERM end a run without a window as a normal end (outbox flushed, "ran N frames").
// SDL turns them into a quit event, which only a window run reads; a signal is the process's own.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int) { stopRequested = 1; }

// Before any SDL subsystem starts: SDL puts its handlers only where a signal has none, so ours
// stay, and a signal that comes while the game loads ends the run before its first frame.
void StopOnSignals() {
    stopRequested = 0;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
}

// Headless runs need an end; the others run until their window closes. --until-loads is an end
// of its own (give --seconds too as a limit for a run that may never get there).
constexpr long long kDefaultHeadlessFrames = 600;

}  // namespace

void Shell::CheckOptions(const RunOptions& options) {
    if (options.headless && options.offscreen) throw ShellError("--headless and --offscreen exclude each other");
    if (options.headless && !options.screenshot.empty())
        throw ShellError("--screenshot needs rendering: use --offscreen instead of --headless");
    if (options.atFrame < 1) throw ShellError("--at-frame counts from 1");
}

std::unique_ptr<Engine::FrameClock> Shell::DefaultClock(const RunOptions& options) {
    if (options.headless || options.offscreen) return std::make_unique<Engine::FixedStepClock>(options.frameTime);
    return std::make_unique<Engine::DeviceClock>();
}

Shell::Shell(const RunOptions& options, std::unique_ptr<Engine::FrameClock> clock) : _options(options) {
    CheckOptions(options);
    if (!Draws()) StopOnSignals();
    // Android's back key reaches the game as SDL_SCANCODE_AC_BACK (the pause menu) instead of
    // closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (Draws()) {
        try {
            _window = std::make_unique<Engine::Window>(
                // No depth on the screen: the game's camera always draws through its fade's image.
                Engine::WindowOptions{"Dunk Dash", options.width, options.height, options.offscreen, true, false});
        } catch (const Engine::WindowError& error) {
            if (options.offscreen)
                throw ShellError(std::string("offscreen rendering is not available: ") + error.what());
            throw ShellError(
                std::string("cannot open a window: ") + error.what() +
                ". Run with --headless (no window, no rendering) or --offscreen (rendering without a display).");
        }
    }

    _world = std::make_unique<Engine::World>(Engine::WorldOptions{
        .clock = clock ? std::move(clock) : DefaultClock(options), .seed = options.seed, .logToConsole = true});
    Engine::World& world = *_world;
    world.log().SetConsoleLevel(options.logLevel);
    Engine::Screen& screen = world.AddSystem<Engine::Screen>(options.width, options.height);
    auto& shaders = world.AddSystem<Engine::ShaderRegistry>();
    world.AddSystem<Engine::AnimationSystem>();
    if (!_window) return;

    screen.SetSize(_window->DrawableWidth(), _window->DrawableHeight(), _window->DpiScale());
    _device = std::make_unique<Engine::GLDevice>(world.log());
    _renderer = &world.AddSystem<Engine::RenderSystem>(*_device, shaders);
    _overlay = std::make_unique<Engine::DebugOverlay>(*_window, world, *_renderer);
    _window->focusChanged.Add(
        [&world](bool focus) { world.log().Info("window {} focus", focus ? "regained" : "lost"); });
    world.log().Info("{} window {}x{} pixels on {}, {}", options.offscreen ? "offscreen" : "desktop", screen.Width(),
                     screen.Height(), _window->VideoDriver(), _device->Describe());
}

Shell::~Shell() = default;

bool Shell::StopReached(long long frame) const {
    if (stopRequested) return true;
    if (stopWhen && stopWhen()) return true;
    if (_options.frames) return frame >= *_options.frames;
    if (_options.seconds) {
        // The clock's seconds, which a pause does not stop: simulated ones when headless.
        return _world->time().RealtimePrecise() >= *_options.seconds - 1e-9;  // sums fall a hair short
    }
    if (_options.headless && !_options.untilLoads) return frame >= kDefaultHeadlessFrames;
    // An offscreen run that only wants its picture ends with it.
    return _options.offscreen && !_options.screenshot.empty() && frame >= _options.atFrame;
}

int Shell::Run() {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop and calls back once per displayed frame; this call does not return
    // (the world and everything above it on the stack stay as they are).
    emscripten_set_main_loop_arg(
        [](void* shell) {
            // Without a canvas to show, frames need not wait for the display: a headless replay
            // in the page runs as fast as the processor goes.
            if (!static_cast<Shell*>(shell)->Draws() && static_cast<Shell*>(shell)->_frame == 0)
                emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
            if (static_cast<Shell*>(shell)->Step()) return;
            emscripten_cancel_main_loop();
            static_cast<Shell*>(shell)->Finish();
            if (static_cast<Shell*>(shell)->afterLoop) static_cast<Shell*>(shell)->afterLoop();
        },
        this, 0, true);
    return 0;
#else
    while (Step()) {}
    return Finish();
#endif
}

bool Shell::Step() {
    if (StopReached(_frame)) return false;
    if (_window) {
        _window->PumpEvents();
        if (!_window->IsOpen()) return false;
        if (_window->IsHidden()) {  // minimised or in the background: wait instead of spinning
#ifndef __EMSCRIPTEN__
            SDL_WaitEventTimeout(nullptr, 100);  // a browser stops calling back instead
#endif
            return true;
        }
        _world->Get<Engine::Screen>().SetSize(_window->DrawableWidth(), _window->DrawableHeight(), _window->DpiScale());
    }
    if (beforeFrame) beforeFrame();
    _world->Tick();
    ++_frame;
    if (_frame == _options.atFrame && !_options.screenshot.empty()) {
        SaveScreenshot();
        _screenshotTaken = true;
    }
    if (_window) _window->SwapBuffers();
    return true;
}

int Shell::Finish() {
    std::printf("ran %lld frames\n", _frame);
    if (!_options.screenshot.empty() && !_screenshotTaken) {
        std::fprintf(stderr, "dunkdash: the run ended at frame %lld, before --at-frame %lld: no screenshot\n", _frame,
                     _options.atFrame);
        return 1;
    }
    return 0;
}

void Shell::SaveScreenshot() {
    Engine::Texture2D image = _device->ReadPixels(_device->ScreenTarget());
    image.SavePng(_options.screenshot);
    std::printf("screenshot %s (%dx%d) at frame %lld\n", _options.screenshot.c_str(), image.Width(), image.Height(),
                _options.atFrame);
}
