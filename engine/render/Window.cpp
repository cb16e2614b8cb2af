/*
 * Owns one SDL window with its OpenGL ES 3.0 context and turns SDL events into open, hidden and
 * focus state. The constructor either finishes with a current context or undoes its steps and
 * throws WindowError. After that, PumpEvents drains the queue, updating the window's state before
 * passing each event to listeners, and SwapBuffers shows the drawn frame. Closing only clears a
 * flag; the window itself lasts until the destructor.
 */
#include "engine/render/Window.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/render/detail/DriverAllocations.h"

namespace Engine {

Window::Window(const WindowOptions& options) {
    IgnoredDriverAllocations driver;
    // Must come before the video subsystem starts, since that is when SDL picks its driver. The
    // override priority beats an SDL_VIDEODRIVER environment variable.
    if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(std::string("no video device: ") + SDL_GetError());
    // Setting SDL_VIDEODRIVER counts as a deliberate choice, so a driver without a display is then
    // accepted.
    if (!options.offscreen && !std::getenv("SDL_VIDEODRIVER")) {
        // With no display SDL falls back to drivers that show nothing; a desktop run wants a display.
        std::string_view driver = SDL_GetCurrentVideoDriver();
        if (driver == "offscreen" || driver == "dummy") {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw WindowError("no display (SDL found only its \"" + std::string(driver) + "\" driver)");
        }
    }

    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (_window) _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        // Built before the clean-up, whose SDL calls could replace the error text. The destructor
        // does not run when a constructor throws, so the window and subsystem are released here by
        // hand.
        std::string error = std::string(_window ? "no OpenGL ES 3.0 context: " : "no window: ") + SDL_GetError();
        if (_window) SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(error);
    }
    // The swap interval below applies to the current context, so this comes first.
    SDL_GL_MakeCurrent(_window, _context);
    // Adaptive vsync first (tears rather than stutters when a frame is late), else plain vsync.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

// Reverse order of creation: the context needs its window, and both need the video subsystem.
Window::~Window() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Process(event);
        events.Invoke(event);
    }
}

void Window::Process(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: _open = false; break;
        case SDL_APP_WILLENTERBACKGROUND:
            _hidden = true;
            SetFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _hidden = false;
            SetFocus(true);
            break;
        case SDL_WINDOWEVENT:
            // Events of other windows leave this state alone, though PumpEvents still passes them
            // on.
            if (event.window.windowID != SDL_GetWindowID(_window)) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: _open = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: SetFocus(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true); break;
                case SDL_WINDOWEVENT_MINIMIZED: _hidden = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: _hidden = false; break;
                default: break;
            }
            break;
        default: break;
    }
}

// Repeated reports, such as a focus loss followed by entering the background, reach listeners
// once. The field is set first, so it already holds the new value while they run.
void Window::SetFocus(bool focus) {
    if (focus == _focus) return;
    _focus = focus;
    focusChanged.Invoke(focus);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(_window); }

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    // At least one pixel, so callers can divide by it.
    return std::max(1, w);
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return std::max(1, h);
}

// 1080 drawable pixels across 540 points give 2; a window reporting no width gives 1 instead of
// dividing by zero.
float Window::DpiScale() const {
    int points = 0, h = 0;
    SDL_GetWindowSize(_window, &points, &h);
    return points > 0 ? static_cast<float>(DrawableWidth()) / static_cast<float>(points) : 1.0f;
}

std::string Window::VideoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null when no video driver is running, and a std::string cannot be built from
    // that.
    return driver ? driver : "?";
}

}  // namespace Engine
