// LevelEditor.cpp. Sections: worlds · the 3D view · play-test · the frame loop · entry.
#include "app/editor/LevelEditor.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <unistd.h>

#include <cstdio>

#include "app/GameSetup.h"
#include "app/editor/EditorGizmoPass.h"
#include "app/editor/EditorPanel.h"
#include "app/editor/LevelDocument.h"
#include "app/editor/OrbitCamera.h"
#include "app/editor/TrackHandles.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GLDevice.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "game/utility/EditorSession.h"
#include "game/utility/Gizmos.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Engine::World;

constexpr Engine::Color kSky{0.56f, 0.83f, 0.97f, 1};  // the game camera's background
constexpr float kCloseUp = 22;                         // metres from a point the camera is brought to

// Owns the window, the GL device and up to two worlds: `_edit` shows the document, `_play` exists
// only during a play-test and decides which kind of frame Run draws. The panel, the shortcuts and
// the pointer change the document and set flags in `_session`; EditFrame acts on those flags after
// the panel has been drawn. The level on show is never edited itself: it is built again from the
// document after each change.
class LevelEditor {
public:
    // Without a content folder in the options, the folder two levels above the file is taken:
    // content/levels/a.json gives content. The document is opened before the window, so a file
    // that cannot be edited fails without a window appearing.
    LevelEditor(const std::filesystem::path& file, const RunOptions& options);
    ~LevelEditor();
    int Run();

private:
    // ---- worlds
    std::unique_ptr<World> NewWorld(const RunOptions& options);
    void BuildEditWorld();
    void ShowLevel();
    // ---- the 3D view
    void FrameTrack();
    void HandlePointer();
    void OnEvent(const SDL_Event& event);
    // ---- play-test
    void StartPlay(bool autoplay);
    void StopPlay();
    // ---- the frame loop
    void EditFrame();
    void PlayFrame();
    void DrawInterface(const std::function<void()>& build);

    RunOptions _options;
    std::filesystem::path _content;
    Engine::TypeRegistry _registry;
    LevelDocument _document;
    // Refers to `_document` and `_registry` and copies `_content`, so it has to be declared after
    // them.
    EditorSessionState _session;
    EditorPanel _panel;

    // Declared before the device and the worlds, so it is destroyed after them and the GL context
    // outlives what was made in it.
    std::unique_ptr<Engine::Window> _window;
    std::unique_ptr<Engine::GLDevice> _device;
    std::unique_ptr<World> _edit;
    std::unique_ptr<World> _play;
    std::unique_ptr<EditorGizmoPass> _gizmos;
    // Empty while the document cannot be shown, so uses of it test it first.
    Engine::Handle<Engine::GameObject> _level;
    Engine::Camera* _camera = nullptr;
    OrbitCamera _orbit;

    // A press in the view: on a handle it drags the point, elsewhere it orbits.
    int _dragged = -1;
    bool _orbiting = false;
    Vector2 _lastPointer{0};
    // World position of the dragged point at the press. The plane stays there for the whole drag,
    // so dragging moves a point sideways and never up or down.
    Vector3 _dragPlanePoint{0};
    // Holds the track with the dragged point moved while a drag lasts; the document itself changes
    // only on release.
    std::optional<Tarvex::TrackBuilder::Track> _preview;
    bool _panning = false;
    long long _frame = 0;
};

// The process id keeps two editors running at once apart. Only this made-up folder is deleted at
// the end; one given in the options belongs to the caller.
std::filesystem::path ScratchFolder(const RunOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    return std::filesystem::temp_directory_path() / ("dunkdash-editor-" + std::to_string(::getpid()));
}

// The edit world gets its own "edit" folder beside the play-test's "play", which StartPlay
// empties. The input script stays in these options, so it drives the edit world's pointer.
RunOptions EditOptions(RunOptions options) {
    options.dataDir = ScratchFolder(options) / "edit";
    options.autoplay = false;
    options.level.reset();
    return options;
}

// ---------------------------------------------------------------- worlds

LevelEditor::LevelEditor(const std::filesystem::path& file, const RunOptions& options)
    : _options(options),
      _content(options.contentDir.empty() ? std::filesystem::absolute(file).parent_path().parent_path()
                                          : std::filesystem::path(options.contentDir)),
      _document(file),
      _session{.document = _document,
               .registry = _registry,
               .contentRoot = _content,
               .row = {},
               .message = {},
               .problems = {}} {
    // BuildEditWorld at the end loads assets through this registry, so the types have to be in it
    // first.
    RegisterGameTypes(_registry, _content);
    _window = std::make_unique<Engine::Window>(
        Engine::WindowOptions{"Dunk Dash level editor", options.width, options.height, options.offscreen, true});
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Keeps ImGui from writing its imgui.ini into the working directory.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    // Needs both the window's GL context and the ImGui context made above.
    ImGui_ImplSDL2_InitForOpenGL(_window->Handle(), _window->Context());
    ImGui_ImplOpenGL3_Init("#version 300 es");
    _window->events.Add([this](const SDL_Event& event) { OnEvent(event); });
    BuildEditWorld();
}

// Order matters: the gizmo pass was made from the edit world's render system and goes before that
// world, the scratch folder goes once no world is left to use it, and the ImGui backends shut down
// while `_window` still holds the GL context. The window itself is destroyed after this body.
LevelEditor::~LevelEditor() {
    _play.reset();
    _gizmos.reset();
    _edit.reset();
    if (_options.dataDir.empty()) std::filesystem::remove_all(ScratchFolder(_options));
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// Both worlds are made here, each with its own clock, screen and systems, but they share one
// device, made along with the first world.
std::unique_ptr<World> LevelEditor::NewWorld(const RunOptions& options) {
    std::unique_ptr<Engine::FrameClock> clock;
    if (options.offscreen)
        clock = std::make_unique<Engine::FixedStepClock>(options.frameTime);
    else
        clock = std::make_unique<Engine::DeviceClock>();
    auto world = std::make_unique<World>(Engine::WorldOptions{std::move(clock), options.seed, true});
    world->AddSystem<Engine::Screen>(_window->DrawableWidth(), _window->DrawableHeight());
    auto& shaders = world->AddSystem<Engine::ShaderRegistry>();
    world->AddSystem<Engine::AnimationSystem>();
    if (!_device) _device = std::make_unique<Engine::GLDevice>(world->log());
    world->AddSystem<Engine::RenderSystem>(*_device, shaders);
    AddGameServices(*world, options);
    // No Input is added above; it is there only after AddGameServices, so this cannot move up.
    world->Get<Engine::Input>().SetScreenSize(
        Vector2(static_cast<float>(_window->DrawableWidth()), static_cast<float>(_window->DrawableHeight())));
    return world;
}

// Assets are loaded before the level that uses them, and the camera is made before FrameTrack
// places it. This runs once; later changes go through ShowLevel alone.
void LevelEditor::BuildEditWorld() {
    _edit = NewWorld(EditOptions(_options));
    World& world = *_edit;
    world.AddSystem<Tarvex::Utility::EditorSession>();
    Engine::SceneLoader(world, _registry).LoadAssets(_content / "assets");
    world.time().SetTimeScale(0);  // the level stands still while it is edited

    Engine::GameObject& camera = world.CreateObject("EditorCamera");
    camera.SetTag("MainCamera");
    _camera = &camera.AddComponent<Engine::Camera>();
    _camera->farClipPlane = 2000;
    _camera->backgroundColor = kSky;
    Engine::GameObject& light = world.CreateObject("EditorLight");
    light.transform().SetEulerAngles(Vector3(50, -30, 0));
    light.AddComponent<Engine::Light>();
    _gizmos = std::make_unique<EditorGizmoPass>(world.Get<Engine::RenderSystem>(), world.Get<Engine::ShaderRegistry>());
    ShowLevel();
    FrameTrack();
}

// The document as the game would build it, in place of the one shown.
void LevelEditor::ShowLevel() {
    World& world = *_edit;
    if (_level) world.Destroy(*_level);
    try {
        Engine::SceneLoader loader(world, _registry);
        // The unsaved text stands in for the file of the same path, so LoadTemplate below builds
        // the edited document and not what the disk has.
        loader.ReadUnsaved(_document.Unsaved());
        Engine::GameObject& level = loader.LoadTemplate(_document.File());
        _level = Engine::Handle<Engine::GameObject>(world.Instantiate(level));
        world.Destroy(level);  // read anew for every change: the copy shown is all that is needed
    } catch (const Engine::SceneLoadError& error) {
        // The document keeps its edit even though it cannot be shown, so undoing it or editing
        // further brings the level back.
        _level = {};
        _session.problems = error.problems;
        _session.message = "the level cannot be shown: it has problems";
        _session.messageIsError = true;
        return;
    }
    // Opening a level in the editor is an edit of its components' settings.
    for (auto* source : _level->GetComponentsInChildren<Engine::Component>(true))
        if (auto* gizmo = dynamic_cast<Tarvex::Utility::GizmoSource*>(source)) gizmo->OnValidate();
    _session.level = _level.Get();
    // The selected object belonged to the level destroyed above; keeping the pointer would leave
    // the panel and the gizmos with a dead object.
    _session.selectedObject = nullptr;
}

// ---------------------------------------------------------------- the 3D view

void LevelEditor::FrameTrack() {
    // Brings the box around the handles into view: points (0, 0, 0), (4, 1, 30) and (-2, 0, 60)
    // give the corners (-2, 0, 0) and (4, 1, 60). Called only at the start, so edits do not move
    // the view. A track without points leaves the camera where it is.
    std::vector<Vector3> points = TrackHandles::Positions(_document.LevelTrack(), _document.TrackOrigin());
    if (points.empty()) return;
    Vector3 low = points[0], high = points[0];
    for (const Vector3& p : points) low = glm::min(low, p), high = glm::max(high, p);
    _orbit.Frame(low, high);
    _orbit.ApplyTo(_camera->transform());
}

void LevelEditor::OnEvent(const SDL_Event& event) {
    // Only the active world hears the event, so keys pressed in a play-test do not reach the edit
    // world.
    World& world = _play ? *_play : *_edit;
    world.Get<Engine::Input>().HandleEvent(event);
    if (_play) {
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) StopPlay();
        // Stops here during play so that zoom, pan and the editing shortcuts below cannot act on a
        // level that is not on show.
        return;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    ImGuiIO& io = ImGui::GetIO();
    // One notch up gives 0.88, two give about 0.77, one down about 1.14. A pinch uses the same
    // sense: fingers moving apart give a factor below 1.
    if (event.type == SDL_MOUSEWHEEL && !io.WantCaptureMouse)
        _orbit.Zoom(std::pow(0.88f, static_cast<float>(event.wheel.y)));
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button != SDL_BUTTON_LEFT && !io.WantCaptureMouse)
        _panning = true;
    // Not held back when the pointer is over the panel, or a pan released there would never end.
    if (event.type == SDL_MOUSEBUTTONUP && event.button.button != SDL_BUTTON_LEFT) _panning = false;
    // SDL counts y downwards while the pointer positions used in HandlePointer count it upwards,
    // hence the sign.
    if (event.type == SDL_MOUSEMOTION && _panning)
        _orbit.Pan(static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel));
    bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
    // While a text field has the keyboard, Ctrl+Z and the others belong to that field.
    if (event.type == SDL_KEYDOWN && ctrl && !io.WantTextInput) {
        SDL_Keycode key = event.key.keysym.sym;
        // Tested with Shift first; the plain Z case below would otherwise take Ctrl+Shift+Z as
        // undo.
        if (key == SDLK_z && (SDL_GetModState() & KMOD_SHIFT))
            EditorPanel::Redo(_session);
        else if (key == SDLK_z)
            EditorPanel::Undo(_session);
        else if (key == SDLK_y)
            EditorPanel::Redo(_session);
        else if (key == SDLK_s)
            EditorPanel::Save(_session);
    }
}

// A press decides between dragging a point and orbiting, the held frames carry that out, and the
// release ends both. A press over the panel sets neither, so the movement that follows does
// nothing here.
void LevelEditor::HandlePointer() {
    const Engine::Input& input = _edit->Get<Engine::Input>();
    Vector2 pointer = input.PointerPosition();
    if (input.TouchCount() >= 2) {  // two fingers: pan and pinch
        const auto& a = input.GetTouch(0);
        const auto& b = input.GetTouch(1);
        // The positions less this frame's movement are last frame's positions. Fingers going from
        // 100 to 200 pixels apart zoom by 0.5. The test below keeps nearly touching fingers from
        // dividing by zero or making the view leap.
        float before = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        float after = glm::distance(a.position, b.position);
        if (before > 1 && after > 1) _orbit.Zoom(before / after);
        // The mean of both movements: fingers moving apart by equal amounts cancel out and only
        // zoom.
        Vector2 moved = (a.deltaPosition + b.deltaPosition) * 0.5f;
        _orbit.Pan(moved.x, moved.y);
        // When one finger lifts, the other must not carry on an old orbit from a stale position; a
        // new press is needed.
        _orbiting = false;
        return;
    }
    const LevelDocument& document = _document;
    if (input.PointerDown() && !ImGui::GetIO().WantCaptureMouse) {
        Ray ray = OrbitCamera::Through(*_camera, pointer);
        std::optional<int> picked =
            TrackHandles::Pick(ray, TrackHandles::Positions(document.LevelTrack(), document.TrackOrigin()));
        if (picked) {
            _session.selectedPoint = *picked;
            _dragged = *picked;
            _dragPlanePoint = document.TrackOrigin() + document.LevelTrack()[*picked];
        } else {
            _orbiting = true;
        }
        // Makes the first orbit step zero instead of a jump from wherever the pointer was last.
        _lastPointer = pointer;
    }
    if (input.PointerHeld() && _orbiting) _orbit.Orbit(pointer.x - _lastPointer.x, pointer.y - _lastPointer.y);
    if (input.PointerHeld() && _dragged >= 0) {  // on the level plane through the point
        Ray ray = OrbitCamera::Through(*_camera, pointer);
        if (auto at = TrackHandles::OnPlane(ray, _dragPlanePoint, Engine::Math::kUp)) {
            // Starts from the document's track every frame, so moves do not pile up during a drag.
            // When the ray misses the plane, the last preview stays.
            _preview = document.LevelTrack();
            _preview->MovePoint(_dragged, *at - document.TrackOrigin());
        }
    }
    if (input.PointerUp()) {
        if (_dragged >= 0 && _preview) {
            // Taken from the preview, so the edit is given the position last shown. The whole drag
            // becomes one undo step.
            Vector3 to = (*_preview)[_dragged];
            int point = _dragged;
            _session.Report(_document.EditTrack(fmt::format("move point {}", point),
                                                [point, to](auto& t) { t.MovePoint(point, to); }));
        }
        _dragged = -1;
        _orbiting = false;
        // From here the gizmos draw the document's track again; after a refused edit the point is
        // back where it was.
        _preview.reset();
    }
    _lastPointer = pointer;
}

// ---------------------------------------------------------------- play-test

void LevelEditor::StartPlay(bool autoplay) {
    // The game is started by a level's place in this list, so a level outside it cannot be played.
    // Paths are compared by their FileTextsKey, the form under which the unsaved text is passed
    // on.
    std::vector<std::filesystem::path> levels = LevelFiles(_content);
    auto found = std::find_if(levels.begin(), levels.end(), [&](const std::filesystem::path& level) {
        return Engine::FileTextsKey(level) == Engine::FileTextsKey(_document.File());
    });
    if (found == levels.end()) {
        _session.Report({false, "play refused: this level is not in the level list (content/assets/level_list.json)"});
        return;
    }
    RunOptions play = _options;
    play.autoplay = autoplay;
    // The script keeps driving the edit world, so the game must not read it as well; DrawInterface
    // takes its pointer accordingly.
    play.inputFile.clear();
    play.dataDir = (ScratchFolder(_options) / "play").string();
    // Each play-test starts without the data an earlier one left behind.
    std::filesystem::remove_all(play.dataDir);
    // Levels count from 1: the third file in the list is level 3.
    play.level = static_cast<int>(found - levels.begin()) + 1;
    try {
        _play = NewWorld(play);
        // Given the unsaved document, so the game runs the level as edited without a save.
        LoadGame(*_play, _registry, _content, _document.Unsaved());
        StartAtLevel(*_play, *play.level);
    } catch (const Engine::SceneLoadError& error) {
        // A world that loaded only in part is dropped. The edit world has not been switched off
        // yet at this point, so editing simply goes on.
        _play.reset();
        _session.problems = error.problems;
        _session.Report({false, "play refused: the game's content has problems"});
        return;
    }
    // The level shown waits while the game plays: without the editor's camera, its parts that
    // turn to the camera would fail every frame.
    _camera->SetEnabled(false);
    if (_level) _level->SetActive(false);
    std::printf("edit: playing level %d%s; Esc or \"Back to editing\" returns\n", *play.level,
                autoplay ? " (autoplay)" : "");
    // Output sent to a pipe is buffered; this lets a reader see the line while the game runs.
    std::fflush(stdout);
}

// Undoes what StartPlay switched off and leaves the document alone. Dropping `_play` is what makes
// Run draw edit frames again.
void LevelEditor::StopPlay() {
    _play.reset();
    _camera->SetEnabled(true);
    if (_level) _level->SetActive(true);
    std::printf("edit: back to editing\n");
    std::fflush(stdout);
}

// ---------------------------------------------------------------- the frame loop

// One ImGui frame over what the world drew; the pointer is the active world's (device or script).
void LevelEditor::DrawInterface(const std::function<void()>& build) {
    // With an input script the pointer comes from the edit world even during play, because the
    // script runs there.
    const Engine::Input& input = (_play && _options.inputFile.empty() ? *_play : *_edit).Get<Engine::Input>();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    float scale = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1;
    Vector2 pointer = input.PointerPosition();
    // Input counts framebuffer pixels from the bottom, ImGui points from the top. At scale 2 on a
    // display 600 points high, (400, 200) becomes (200, 500). Set after the SDL backend's new
    // frame, which writes the mouse itself, and before ImGui reads it in NewFrame.
    io.MousePos = ImVec2(pointer.x / scale, io.DisplaySize.y - pointer.y / scale);
    io.MouseDown[0] = input.PointerHeld() || input.PointerDown();
    ImGui::NewFrame();
    build();
    ImGui::Render();
    _device->BeginPass(_device->ScreenTarget(), nullptr, false);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void LevelEditor::EditFrame() {
    _orbit.ApplyTo(_camera->transform());
    // Filled in anew every frame, because ShowLevel replaces the level and a drag replaces the
    // track that is drawn.
    _gizmos->scene = {_level.Get(),
                      _session.selectedObject,
                      _preview ? &*_preview : &_document.LevelTrack(),
                      _document.TrackOrigin(),
                      _session.selectedPoint,
                      _session.showVolumes};
    _edit->Tick();
    DrawInterface([this] { _panel.Draw(_session); });
    HandlePointer();  // after the panel's frame, which knows whether the pointer is over the panel
    // The panel only sets flags and the work is done here, after its frame: rebuilding the level
    // while the panel draws would destroy objects it is still using.
    if (_session.lookAtSelected) {
        _session.lookAtSelected = false;
        _orbit.target = _document.TrackOrigin() + _document.LevelTrack()[_session.selectedPoint];
        _orbit.distance = kCloseUp;
    }
    if (_session.changed) {
        // However many edits a frame brought, the level is rebuilt once, and before a play-test
        // that was asked for in the same frame.
        _session.changed = false;
        ShowLevel();
    }
    if (_session.playRequested || _session.autoplayRequested) {
        // Read before both flags are cleared. If both were set, autoplay wins.
        bool autoplay = _session.autoplayRequested;
        _session.playRequested = _session.autoplayRequested = false;
        StartPlay(autoplay);
    }
}

void LevelEditor::PlayFrame() {
    _edit->Tick();  // its camera is off: it only reads its pointer, which a script may drive
    _play->Tick();
    bool back = false;
    DrawInterface([&back] {
        ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
        ImGui::SetNextWindowBgAlpha(0.7f);
        ImGui::Begin("Play-test", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
        back = ImGui::Button("Back to editing");
        ImGui::End();
    });
    // Kept until DrawInterface has returned, since StopPlay destroys the world whose input it may
    // be reading.
    if (back) StopPlay();
}

int LevelEditor::Run() {
    bool screenshotTaken = false;
    while (_window->IsOpen()) {
        // `_frame` counts finished frames, of editing and play alike, so a limit of 10 draws
        // exactly ten.
        if (_options.frames && _frame >= *_options.frames) break;
        if (_options.offscreen && !_options.screenshot.empty() && screenshotTaken) break;
        _window->PumpEvents();
        // The events may just have closed the window; no frame is drawn for it then.
        if (!_window->IsOpen()) break;
        // The waiting edit world is resized too, so it fits the window when the play-test ends.
        for (World* world : {_edit.get(), _play.get()})
            if (world)
                world->Get<Engine::Screen>().SetSize(_window->DrawableWidth(), _window->DrawableHeight(),
                                                     _window->DpiScale());
        // Looked at after the events, because Esc may have ended the play-test in them.
        if (_play)
            PlayFrame();
        else
            EditFrame();
        ++_frame;
        // Counted after the increment: 5 takes the picture of the fifth frame. It is read before
        // the swap, after which the back buffer's content is no longer defined.
        if (_frame == _options.atFrame && !_options.screenshot.empty()) {
            _device->ReadPixels(_device->ScreenTarget()).SavePng(_options.screenshot);
            std::printf("screenshot %s at frame %lld\n", _options.screenshot.c_str(), _frame);
            screenshotTaken = true;
        }
        _window->SwapBuffers();
    }
    // Closing does not save and does not ask; this line is the only notice.
    if (_document.Modified()) std::printf("edit: closed with unsaved changes to %s\n", _document.File().c_str());
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- entry

int EditLevel(const std::filesystem::path& file, const RunOptions& options) {
    // Refused before anything is opened. The exit code is 2 when there is nothing to draw on, 1
    // when the file, the content or the run fails, and 0 after a normal close.
    if (options.headless) {
        std::fprintf(stderr, "dunkdash edit: the editor draws: use a window or --offscreen\n");
        return 2;
    }
    try {
        // Lives inside the try block, so an exception out of Run still passes through the
        // destructor and its cleaning up before it is reported.
        LevelEditor editor(file, options);
        return editor.Run();
    } catch (const LevelDocumentError& error) {
        std::fprintf(stderr, "dunkdash edit: %s\n", error.what());
        return 1;
    } catch (const Engine::WindowError& error) {
        std::fprintf(stderr, "dunkdash edit: cannot open a window: %s (try --offscreen)\n", error.what());
        return 2;
    } catch (const Engine::SceneLoadError& error) {
        for (const Engine::Problem& problem : error.problems) std::fprintf(stderr, "%s\n", problem.ToString().c_str());
        std::fprintf(stderr, "dunkdash edit: the content has problems\n");
        return 1;
    } catch (const std::exception& error) {  // a screenshot that cannot be written, an unreadable script
        std::fprintf(stderr, "dunkdash edit: %s\n", error.what());
        return 1;
    }
}
