/*
 * Draws the Dear ImGui panel of the debug overlay. The constructor sets up the ImGui context and
 * its SDL and OpenGL backends, then registers two callbacks: window events reach OnEvent, and the
 * renderer's tool pass reaches Draw. The two share `_visible`: OnEvent flips it or feeds input to
 * ImGui, and Draw stops early while it is false. The destructor undoes the setup in the opposite
 * order.
 */
#include "engine/render/DebugOverlay.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/detail/DriverAllocations.h"

namespace Engine {

DebugOverlay::DebugOverlay(Window& window, World& world, RenderSystem& renderer)
    : _window(window), _world(world), _renderer(renderer) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context());
    if (!ImGui_ImplOpenGL3_Init("#version 300 es"))
        world.log().Error("debug overlay: the OpenGL backend did not start");
    _eventListener = window.events.Add([this](const SDL_Event& event) { OnEvent(event); });
    _pass = renderer.AddToolPass([this](RenderContext& context) { Draw(context); });
}

DebugOverlay::~DebugOverlay() {
    // The callbacks go first, so neither can reach ImGui once it is gone. The backends need the
    // context for their own shutdown, so it is destroyed last.
    _renderer.RemoveToolPass(_pass);
    _window.events.Remove(_eventListener);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DebugOverlay::OnEvent(const SDL_Event& event) {
    // Key repeats are ignored, or holding the key would make the overlay flicker on and off.
    if (event.type == SDL_KEYDOWN && !event.key.repeat &&
        (event.key.keysym.sym == SDLK_F1 || event.key.keysym.sym == SDLK_BACKQUOTE)) {
        _visible = !_visible;
        return;
    }
    if (_visible) ImGui_ImplSDL2_ProcessEvent(&event);
}

void DebugOverlay::Draw(RenderContext&) {
    float frameTime = _world.time().UnscaledDeltaTime();
    // A running average: 0 means no sample yet, so the first frame counts in full. After that an
    // average of 0.016 and a frame of 0.036 give 0.017. It runs while hidden too, so the number is
    // settled when the overlay opens.
    _averageFrameTime = _averageFrameTime == 0 ? frameTime : Math::Lerp(_averageFrameTime, frameTime, 0.05f);
    if (!_visible) return;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(std::min(520, _window.DrawableWidth() - 16)), 0),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.75f);
    if (ImGui::Begin("Debug (F1)")) {
        const RenderStats& stats = _renderer.Stats();
        ImGui::Text("frame %.2f ms  (%.0f fps)   frame %lld", _averageFrameTime * 1000.0f,
                    _averageFrameTime > 0 ? 1.0f / _averageFrameTime : 0.0f, _world.time().FrameCount());
        ImGui::Text("objects %zu   time scale %.2f", _world.ObjectCount(), _world.time().TimeScale());
        ImGui::Text("renderers %d (culled %d)   batches %d   draw calls %d", stats.drawList.renderers,
                    stats.drawList.culled, stats.drawList.batches, stats.device.drawCalls);
        for (auto& statusLine : _statusLines)
            if (std::string line = statusLine(); !line.empty()) ImGui::TextUnformatted(line.c_str());
        ImGui::Separator();
        ImGui::PushTextWrapPos(0);
        std::vector<LogLine> lines = _world.log().Lines();
        // Filtering comes before the cut to kLogLines, so lines below the console level take no
        // places: 30 remaining lines start at index 18.
        std::erase_if(lines, [this](const LogLine& line) { return line.level < _world.log().ConsoleLevel(); });
        size_t first = lines.size() > kLogLines ? lines.size() - kLogLines : 0;
        for (size_t i = first; i < lines.size(); ++i) {
            const LogLine& line = lines[i];
            ImVec4 color = line.level == LogLevel::Error     ? ImVec4(1, 0.45f, 0.4f, 1)
                           : line.level == LogLevel::Warning ? ImVec4(1, 0.85f, 0.4f, 1)
                                                             : ImVec4(0.85f, 0.85f, 0.85f, 1);
            ImGui::TextColored(color, "%s", line.text.c_str());
        }
        ImGui::PopTextWrapPos();
    }
    // ImGui wants End even when Begin returned false for a collapsed window.
    ImGui::End();
    ImGui::Render();
    IgnoredDriverAllocations driver;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace Engine
