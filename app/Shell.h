#pragma once
// The application shell: one world, and for runs that draw, the window (or SDL's offscreen
// driver), the GL device, the render system and the debug overlay. It owns them in that order
// and runs the frame loop until the window closes or a stop condition of the run options holds.
//
// Services every world gets: Screen (the drawable size, or the options' size when headless),
// ShaderRegistry and AnimationSystem. Drawing runs add RenderSystem. Game services (input,
// audio, settings) are added by whoever builds the world, through world().
//
// Window focus: `window()->focusChanged` is raised with false when the window loses focus or
// the app goes to the background and with true when it comes back; the audio service pauses and
// resumes there. The world keeps running and keeps its state.
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/RunOptions.h"

namespace Engine {
class DebugOverlay;
class FrameClock;
class GLDevice;
class RenderSystem;
class Window;
class World;
}  // namespace Engine

// What stops a run before it starts: a message for the person at the terminal.
struct ShellError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Shell {
public:
    // Throws ShellError for contradictory options and when no window can be opened.
    // `clock` is where frame times come from; none: DefaultClock(options).
    explicit Shell(const RunOptions& options, std::unique_ptr<Engine::FrameClock> clock = nullptr);
    // A fixed frame time for headless and offscreen runs, the device's clock for a window.
    static std::unique_ptr<Engine::FrameClock> DefaultClock(const RunOptions& options);
    // Throws ShellError for options that contradict each other; the constructor checks them too.
    static void CheckOptions(const RunOptions& options);
    ~Shell();

    Engine::World& world() { return *_world; }
    // Null in headless runs.
    Engine::Window* window() { return _window.get(); }
    Engine::RenderSystem* renderer() { return _renderer; }
    // Null in headless runs.
    Engine::DebugOverlay* overlay() { return _overlay.get(); }

    // Runs frames until the window closes or the run's stop condition; returns the exit code. In the
    // browser it hands Step to the page's frame callback and does not return.
    int Run();
    // An extra stop condition of the caller's, checked before every frame.
    std::function<bool()> stopWhen;
    // Called before every frame, after the window's events (its focus changes) have been handled.
    std::function<void()> beforeFrame;
    // In the browser: called once the page's frame loop has ended and Finish has printed, so that
    // the run can be closed as a desktop run's is when Run returns (its event log's last lines).
    std::function<void()> afterLoop;

private:
    bool Draws() const { return !_options.headless; }
    bool StopReached(long long frame) const;
    // One frame; false once the run is over.
    bool Step();
    // Reports the run's end; returns the exit code.
    int Finish();
    void SaveScreenshot();

    // Destroyed bottom up: the overlay and the world (whose render system draws with the device)
    // go before the device, the device before the window's GL context.
    RunOptions _options;
    std::unique_ptr<Engine::Window> _window;
    std::unique_ptr<Engine::GLDevice> _device;
    std::unique_ptr<Engine::World> _world;
    std::unique_ptr<Engine::DebugOverlay> _overlay;
    Engine::RenderSystem* _renderer = nullptr;
    long long _frame = 0;
    bool _screenshotTaken = false;
};
