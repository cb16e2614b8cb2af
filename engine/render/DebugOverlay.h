#pragma once
// The in-game debug overlay (Dear ImGui): frame time, frames per second, object count, what the
// renderer drew and the last lines of the log. F1 or the backquote key shows and hides it; it
// starts hidden. It draws in a tool pass of the render system (over the finished frame, post-processing
// included), so screenshots include it when
// it is shown. Costs nothing while hidden; while shown, one copy of the kept log lines per frame.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/ListenerList.h"

namespace Engine {

class RenderSystem;
class Window;
class World;
struct RenderContext;

class DebugOverlay {
public:
    static constexpr int kLogLines = 12;

    // Needs the window's context current; the window, world and render system must outlive it.
    DebugOverlay(Window& window, World& world, RenderSystem& renderer);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    bool IsVisible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }

    // A line of the caller's, asked for on every frame the overlay is shown (an empty line is
    // left out): services the renderer knows nothing of, such as haptics, show themselves here.
    void AddStatusLine(std::function<std::string()> line) { _statusLines.push_back(std::move(line)); }

private:
    void OnEvent(const SDL_Event& event);
    void Draw(RenderContext& context);

    Window& _window;
    World& _world;
    RenderSystem& _renderer;
    ListenerId _eventListener;
    ListenerId _pass;
    bool _visible = false;
    float _averageFrameTime = 0;
    std::vector<std::function<std::string()>> _statusLines;
};

}  // namespace Engine
