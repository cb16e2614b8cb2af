#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/Commands.h"
#include "app/EventLog.h"
#include "app/GameSetup.h"
#include "app/LevelReport.h"
#include "app/LevelWatcher.h"
#include "app/ReplayStore.h"
#include "app/RunRecorder.h"
#include "app/RunReplay.h"
#include "app/Shell.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/Problem.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppFocus.h"
#include "engine/services/DesktopHaptics.h"

namespace {

using namespace Engine;

// The phone's motor and the speaker as the debug overlay shows them: what played last, and when.
void ShowDevicesIn(DebugOverlay& overlay, World& world) {
    overlay.AddStatusLine([&world] {
        auto* haptics = dynamic_cast<DesktopHaptics*>(world.TryGet<Haptics>());
        const HapticRequest* last = haptics ? haptics->Last() : nullptr;
        if (!last) return std::string();
        double ago = std::chrono::duration<double>(std::chrono::steady_clock::now() - last->at).count();
        return fmt::format("{} haptic: {} ({:.1f} s ago)", ago < 0.3 ? "*" : " ", Describe(*last), ago);
    });
    overlay.AddStatusLine([&world] {
        auto& started = world.Get<Audio>().Started();
        return started.empty() ? std::string()
                               : fmt::format("  sound: {} on {}", started.back().clip, started.back().source);
    });
}

// The last swipe that the game's swipe detector raised (once the content is loaded).
void ShowSwipesIn(DebugOverlay& overlay, World& world) {
    auto* swipes = world.FindAsset<Vector2Signal>("onSwipe");
    if (!swipes) return;
    auto last = std::make_shared<Vector2>(0);
    swipes->AddListener([last](Vector2 direction) { *last = direction; });
    overlay.AddStatusLine([last] {
        if (*last == Vector2(0)) return std::string();
        return fmt::format("  swipe: {}", last->y > 0 ? "up" : last->y < 0 ? "down" : last->x > 0 ? "right" : "left");
    });
}

// The player looked away or came back: the game pauses itself, the sound goes quiet, and the
// outbox is written in case the app is not coming back. From the window, or from a replay.
void FocusChanged(World& world, bool focus) {
    world.Get<AppFocus>().SetFocus(focus);
    world.Get<Audio>().SetMuted(!focus);
    if (!focus)
        if (Analytics* analytics = Analytics::Instance(world)) analytics->Flush();
}

// The device reaches the world through the window: events go to input, focus to the game and sound.
void ConnectWindow(Shell& shell, bool replaying) {
    World& world = shell.world();
    Screen& screen = world.Get<Screen>();
    world.Get<Input>().SetScreenSize({static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
    Window* window = shell.window();
    if (!window) return;
    window->events.Add([&world](const SDL_Event& event) { world.Get<Input>().HandleEvent(event); });
    if (DebugOverlay* overlay = shell.overlay()) ShowDevicesIn(*overlay, world);
    // A replay's focus changes are the recorded ones; the window's own would change the run.
    if (!replaying) window->focusChanged.Add([&world](bool focus) { FocusChanged(world, focus); });
}

// `--replay` brings its own seed, screen, settings, clock and fingers; `--record` listens to the
// clock and the fingers the run has. Both are set up around the shell.
std::optional<RunReplay> ReplayFor(RunOptions& options) {
    if (options.replayFile.empty()) return std::nullopt;
    if (options.autoplay || !options.inputFile.empty() || options.level)
        throw ShellError(
            "--replay plays the recorded fingers from the recorded level: it excludes --autoplay, --input "
            "and --level");
    RunReplay replay = RunReplay::Load(options.replayFile);
    if (!replay.CutOff().empty()) std::fprintf(stderr, "dunkdash: warning: %s\n", replay.CutOff().c_str());
    replay.ApplyTo(options);
    return replay;
}

void RecordFrom(RunRecorder& recorder, World& world, unsigned seed) {
    Input& input = world.Get<Input>();
    input.SetSource(recorder.Wrap(input.SetSource(nullptr)));
    const Screen& screen = world.Get<Screen>();
    recorder.Start(world, seed, screen.Width(), screen.Height());
}

#ifdef __EMSCRIPTEN__
// The page offers "Save this run" where a player who met something odd stops: on the lose panel
// and in the pause menu (platform/web/index.html draws the button and keeps the recording).
void OfferSaveInPage(bool offer) {
    EM_ASM(
        {
            if (window.dunkdashOfferSave) window.dunkdashOfferSave($0 != 0);
        },
        offer ? 1 : 0);
}

void OfferSaveWhereThePlayerStops(World& world) {
    if (auto* open = world.FindAsset<SharedBool>("isOpen")) open->AddChangeListener(OfferSaveInPage);
    if (auto* lost = world.FindAsset<Signal>("OnActivateLoseScreen")) lost->AddListener([] { OfferSaveInPage(true); });
    for (const char* id : {"RequestReloadLevel", "RequestNextLevel"})
        if (auto* gone = world.FindAsset<Signal>(id)) gone->AddListener([] { OfferSaveInPage(false); });
}
#endif

// A refused command line makes nothing: these run before the recording, the window, the world
// and the data folder.
// Whether two file options name one file, however they spell it (the file need not exist yet).
bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code errorA, errorB;
    std::filesystem::path pathA = std::filesystem::weakly_canonical(a, errorA);
    std::filesystem::path pathB = std::filesystem::weakly_canonical(b, errorB);
    return errorA || errorB ? a == b : pathA == pathB;
}

// A file the run writes must not be one it reads, or the other one it writes: a designer's
// script named again as --events would be lost without a word.
void CheckFilesApart(const RunOptions& options) {
    struct Named {
        const char* option;
        const std::string& file;
    };
    const Named reads[] = {{"--input", options.inputFile}, {"--replay", options.replayFile}};
    const Named writes[] = {{"--record", options.recordFile}, {"--events", options.eventsFile}};
    for (const Named& write : writes)
        for (const Named& read : reads)
            if (SameFile(write.file, read.file))
                throw ShellError(fmt::format("{} {}: that is the {} file, which the run would overwrite", write.option,
                                             write.file, read.option));
    if (SameFile(options.recordFile, options.eventsFile))
        throw ShellError("--record and --events name the same file: give each its own");
}

void CheckCommandLine(const RunOptions& options) {
    Shell::CheckOptions(options);
    CheckFilesApart(options);
    if (options.autoplay && !options.inputFile.empty())
        throw ShellError("--autoplay taps by itself: it excludes --input (play the script, or let the game play)");
    if (options.level) CheckStartLevel(FindContentRoot(options), *options.level);
}

// What a run keeps until it ends. The browser calls the frame loop back after PlayGame has left
// (Shell::Run does not return there), so none of it may live on PlayGame's stack.
struct Session {
    explicit Session(const RunOptions& requested) : options(requested), replay(ReplayFor(options)) {
        CheckCommandLine(options);
        if (replay) {
            store = std::make_unique<ReplayStore>(options.dataDir);
            options.dataDir = store->Folder().string();
        }
        if (!options.recordFile.empty()) recorder = std::make_unique<RunRecorder>(options.recordFile);
        std::unique_ptr<FrameClock> clock = replay ? replay->Clock() : Shell::DefaultClock(options);
        if (recorder) clock = recorder->Wrap(std::move(clock));
        shell = std::make_unique<Shell>(options, std::move(clock));
    }
    RunOptions options;
    std::optional<RunReplay> replay;
    std::unique_ptr<ReplayStore> store;     // outlives the world, whose settings and outbox are in it
    std::unique_ptr<RunRecorder> recorder;  // outlives the world, whose clock writes into it
    int loads = 0;                          // outlives the world, whose level variable counts into it
    std::unique_ptr<Shell> shell;
    TypeRegistry registry;
    std::unique_ptr<EventLog> events;
    std::unique_ptr<LevelReport> report;
};

// The run's own files, closed at its end: a write that failed (a full disk) is said, and the run
// fails, instead of the file going missing without a word.
bool CloseFiles(Session& session) {
    bool whole = true;
    auto report = [&whole](const std::string& failure) {
        if (failure.empty()) return;
        std::fprintf(stderr, "dunkdash: %s\n", failure.c_str());
        whole = false;
    };
    if (session.events) report(session.events->Close());
    if (session.recorder) report(session.recorder->Close());
    return whole;
}

int PlayGame(const RunOptions& requested) {
    auto session = std::make_unique<Session>(requested);
    const RunOptions& options = session->options;
    Shell& shell = *session->shell;
    World& world = shell.world();
    AddGameServices(world, options);
    // A replay's store is new: the recorded settings go in before the content reads them.
    if (session->replay) session->replay->RestoreSettings(world);
    ConnectWindow(shell, session->replay.has_value());

    std::filesystem::path content = FindContentRoot(options);
    RegisterGameTypes(session->registry, content);
    LoadGame(world, session->registry, content);
    // --level writes the stored progress once the level list is known; a recording starts from
    // the settings as they are then, before the first frame reads them.
    if (options.level) StartAtLevel(world, *options.level);
    if (session->replay) {
        world.Get<Input>().SetSource(session->replay->Input());
        const RunReplay& replay = *session->replay;
        shell.beforeFrame = [&replay, &world] {  // where a window's focus changes come in
            for (bool focus : replay.FocusBefore(world.time().FrameCount() + 1)) FocusChanged(world, focus);
        };
    }
    if (session->recorder) RecordFrom(*session->recorder, world, options.seed);
#ifdef __EMSCRIPTEN__
    if (session->recorder) OfferSaveWhereThePlayerStops(world);
#endif
    if (DebugOverlay* overlay = shell.overlay()) ShowSwipesIn(*overlay, world);

    if (!options.eventsFile.empty()) session->events = std::make_unique<EventLog>(world, options.eventsFile);
    session->report = std::make_unique<LevelReport>(world, stdout);
    if (options.watch) world.AddSystem<LevelWatcher>(session->registry, content, stdout);
    Session* run = session.get();
    if (auto* level = world.FindAsset<SharedObject>("currentLevelObject"))
        level->AddChangeListener([run](const Handle<GameObject>& object) { run->loads += object ? 1 : 0; });
    if (options.untilLoads) shell.stopWhen = [run] { return run->loads >= *run->options.untilLoads; };
#ifdef __EMSCRIPTEN__
    // The page's frame callbacks use it until the loop ends; then it is closed outside them.
    shell.afterLoop = [run] {
        emscripten_async_call([](void* ended) { delete static_cast<Session*>(ended); }, run, 0);
    };
    session.release();
#endif
    int code = shell.Run();
    return CloseFiles(*session) ? code : 1;
}

}  // namespace

int RunGame(const RunOptions& options) {
    try {
        return PlayGame(options);
    } catch (const ShellError& error) {
        std::fprintf(stderr, "dunkdash: %s\n", error.what());
        return 2;
    } catch (const SceneLoadError& error) {
        for (const Problem& problem : error.problems) std::fprintf(stderr, "%s\n", problem.ToString().c_str());
        std::fprintf(stderr, "dunkdash: the game's content has %zu problem%s (dunkdash validate %s lists them)\n",
                     error.problems.size(), error.problems.size() == 1 ? "" : "s",
                     FindContentRoot(options).string().c_str());
        return 1;
    } catch (const ReplayError& error) {
        std::fprintf(stderr, "dunkdash: %s\n", error.what());
        return 2;
    } catch (const ScriptedInputError& error) {
        std::fprintf(stderr, "dunkdash: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dunkdash: %s\n", error.what());
        return 1;
    }
}
