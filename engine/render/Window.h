#pragma once
// The game's window and its OpenGL ES 3.0 context, on SDL2. The same code serves a desktop
// window, a phone's screen and SDL's "offscreen" video driver (EGL on Mesa, no display needed):
// only the driver differs.
//
// PumpEvents handles every pending SDL event: closing (or SDL_QUIT, which SIGINT sends) ends
// IsOpen; losing and regaining focus (or the app going to the background and back) raise
// `focusChanged` with the new state, which is where sound pauses and resumes; every event, handled
// or not, then goes to `events` (input, the debug overlay).
// One window per process: SDL's video subsystem is process-wide.
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "engine/data/ListenerList.h"

namespace Engine {

struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Dunk Dash";
    int width = 540;  // in points; the drawable may have more pixels on a high-density display
    int height = 960;
    bool offscreen = false;  // SDL's offscreen driver, whatever SDL_VIDEODRIVER says
    bool vsync = true;
    // A depth buffer on the screen. Without one (a screen-sized buffer saved, on a phone as on
    // the software renderer) every camera draws into an image of its own, with depth, that is
    // then post-processed or copied onto the screen; a camera that clears only depth or nothing
    // then starts from a cleared image, not from what the cameras before it drew.
    bool depth = true;
};

class Window {
public:
    // Opens the window with its context current. Throws WindowError with SDL's message when
    // there is no video device or no GL ES 3.0 context, and when a desktop window is asked for
    // but SDL finds no display (it would fall back to a driver that shows nothing), unless
    // SDL_VIDEODRIVER chooses the driver.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void PumpEvents();
    void SwapBuffers();

    bool IsOpen() const { return _open; }
    bool HasFocus() const { return _focus; }
    // Minimised or in the background: nothing to draw.
    bool IsHidden() const { return _hidden; }
    // Pixels of the GL drawable.
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Drawable pixels per window point.
    float DpiScale() const;
    std::string VideoDriver() const;

    SDL_Window* Handle() const { return _window; }
    SDL_GLContext Context() const { return _context; }

    ListenerList<bool> focusChanged;
    ListenerList<const SDL_Event&> events;

private:
    void Process(const SDL_Event& event);
    void SetFocus(bool focus);

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _open = true;
    bool _focus = true;
    bool _hidden = false;
};

}  // namespace Engine
