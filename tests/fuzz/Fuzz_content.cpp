// Fuzz target: one content file, placed in the levels folder of a copy of the game's content
// (links to the real files), checked as `dunkdash validate FILE` checks it (against the data
// assets, read once for all inputs) and, when it has no errors, loaded as the game loads content
// (into a world with the data assets, as what it is: assets, a level template or a scene), with a
// few frames run.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "app/GameRules.h"
#include "app/GameSetup.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/TextureFile.h"
#include "engine/scene/AssetSnapshot.h"
#include "engine/scene/ContentCheck.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/services/Analytics.h"
#include "engine/services/DesktopHaptics.h"
#include "engine/services/Settings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#ifdef DD_LIBFUZZER
#include "tests/fuzz/JsonMutator.h"
#endif

namespace {

namespace fs = std::filesystem;

// A content folder of links to the real one, with its own levels folder for the fuzzed file. Its
// level list is empty: loading the data assets would otherwise read all ten levels (over a
// megabyte of track points) for every input.
struct Scratch {
    fs::path root, file, data;

    Scratch() {
        std::error_code error;  // in memory where there is a tmpfs: the settings database syncs every write
        fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "dd-fuzz-content-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        fs::path content = fs::path(DD_SOURCE_DIR) / "content";
        for (const auto& entry : fs::directory_iterator(content)) {
            std::string name = entry.path().filename().string();
            if (name != "levels" && name != "assets") {
                fs::create_directory_symlink(entry.path(), root / name);
                continue;
            }
            fs::create_directory(root / name);
            for (const auto& file : fs::directory_iterator(entry.path()))
                if (file.path().filename() == "level_list.json")
                    WriteWithoutLevels(file.path(), root / name / "level_list.json");
                else
                    fs::create_symlink(file.path(), root / name / file.path().filename());
        }
        file = root / "levels" / "fuzzed.json";
        data = root / "data";
    }
    static void WriteWithoutLevels(const fs::path& from, const fs::path& to) {
        std::ifstream in(from);
        nlohmann::json list = nlohmann::json::parse(in);
        for (nlohmann::json& asset : list["assets"])
            if (asset["id"] == "levelSet") asset["items"] = nlohmann::json::array();
        std::ofstream(to) << list.dump(2);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

const Engine::TypeRegistry& Registry() {
    static const std::unique_ptr<Engine::TypeRegistry> registry = [] {
        auto types = std::make_unique<Engine::TypeRegistry>();
        RegisterGameTypes(*types, TheScratch().root);
        // The textures do not depend on the input: each is decoded once, not twice an input.
        Engine::TextureFile::KeepDecoded(true);
        return types;
    }();
    return *registry;
}

// The game's systems and services in a world with the data assets read (the textures decoded
// once for all inputs): what `Play` loads an input into.
std::unique_ptr<Engine::World> GameWorld(const Scratch& scratch, const Engine::TypeRegistry& registry) {
    std::error_code ignored;
    fs::remove_all(scratch.data, ignored);  // the stored settings and the outbox of earlier inputs
    auto world = std::make_unique<Engine::World>(
        Engine::WorldOptions{std::make_unique<Engine::FixedStepClock>(1.0 / 60.0), 1, false});
    world->AddSystem<Engine::Screen>();
    world->AddSystem<Engine::ShaderRegistry>();
    world->AddSystem<Engine::AnimationSystem>();
    world->AddSystem<Engine::Input>().SetScreenSize({540, 960});
    world->AddSystem<Engine::UiSystem>();
    world->AddSystem<Engine::Physics>();
    world->AddSystem<Engine::Tweens>();
    // The game's services, with the outbox written in the sending call: no thread per input.
    world->AddSystem<Engine::Settings>(world->log(), scratch.data);
    world->SetSystem<Engine::Haptics>(std::make_unique<Engine::DesktopHaptics>());
    world->AddSystem<Engine::Analytics>(world->log(), scratch.data, Engine::AnalyticsWriter::Inline).Initialize();
    Engine::SceneLoader(*world, registry).LoadAssets(scratch.root / "assets");
    return world;
}

// Made once: a world holding the data assets, as the content check reads them, that each input is
// checked against (the check's reading is rolled back, so it stays as it was).
Engine::World& CheckWorld() {
    static const std::unique_ptr<Engine::World> world = [] {
        auto made = std::make_unique<Engine::World>(
            Engine::WorldOptions{std::make_unique<Engine::FixedStepClock>(1.0 / 60.0), 1, false});
        Engine::SceneLoader(*made, Registry()).LoadAssets(TheScratch().root / "assets");
        return made;
    }();
    return *world;
}

// The input checked as `dunkdash validate` checks it, against the data assets: whether it has errors.
bool Check(const Scratch& scratch, const Engine::TypeRegistry& registry) {
    Engine::World& world = CheckWorld();
    std::vector<Engine::Problem> problems = Engine::ReadContentIn(world, {scratch.file}, registry).problems;
    world.Tick();  // destroys the dormant objects of the rolled-back reading
    for (const Engine::Problem& problem : problems)
        if (problem.kind == Engine::ProblemKind::Error) return true;
    return false;
}

// A world with the game's systems and services and the data assets, that every input without
// errors is played in and that is put back as it was after each: the objects, templates and
// assets the input added are destroyed, the data assets' values restored from a snapshot taken
// once, the stored settings and the analytics outbox emptied, the random source seeded again.
// Reading the data assets and opening the services cost more than most inputs; this is paid once.
// Every kRebuildEvery plays (and whenever an input leaves objects that outlive their destruction)
// the world is built anew, so that its clock and anything the reset misses stay bounded.
class PlayWorld {
public:
    static constexpr int kRebuildEvery = 20000;

    PlayWorld(const Scratch& scratch, const Engine::TypeRegistry& registry) : _scratch(scratch), _registry(registry) {
        Build();
    }
    Engine::World& world() { return *_world; }

    // Undoes what the last input did; false when it could not (the world is then built anew).
    void Reset() {
        if (++_plays % kRebuildEvery == 0 || !DestroyAdded()) return Build();
        _world->RemoveAssetsAfter(_assets);
        _snapshot->Restore();
        _world->random().Seed(1);
        if (SettingsChanged()) ReopenSettings();
        std::error_code ignored;
        fs::resize_file(_outbox, 0, ignored);
    }

private:
    void Build() {
        _snapshot.reset();
        _world = GameWorld(_scratch, _registry);
        _assets = _world->Assets().size();
        _templates = _world->Templates().size();
        _snapshot = std::make_unique<Engine::AssetSnapshot>(*_world, _registry);
        _settingsFolder = _scratch.data;
        _settings = SettingsStamp();
        _outbox = Engine::Analytics::Instance(*_world)->Outbox();
    }
    // Every live object and every template the input made, destroyed (their OnDisable and
    // OnDestroy may write into the assets: the snapshot is restored after). A destruction frame
    // runs their Update once more, and may make new objects: those go in the next round.
    bool DestroyAdded() {
        for (int round = 0; round < 3; ++round) {
            bool any = false;
            for (const auto& object : _world->Objects())
                if (object && !object->transform().Parent()) _world->Destroy(*object), any = true;
            const auto& templates = _world->Templates();
            for (size_t i = _templates; i < templates.size(); ++i)
                if (templates[i] && !templates[i]->transform().Parent()) _world->Destroy(*templates[i]), any = true;
            if (!any) return true;
            _world->Tick();
        }
        return false;
    }
    struct Stamp {
        std::uintmax_t size = 0;
        fs::file_time_type time{};
        bool operator==(const Stamp&) const = default;
    };
    // The settings database and its log as the file system has them: a stored change alters one.
    std::vector<Stamp> SettingsStamp() const {
        std::vector<Stamp> stamps;
        for (const char* suffix : {"", "-wal"}) {
            fs::path file = _settingsFolder / (std::string(Engine::Settings::kFileName) + suffix);
            std::error_code error;
            Stamp stamp{fs::file_size(file, error), fs::last_write_time(file, error)};
            stamps.push_back(error ? Stamp{} : stamp);
        }
        return stamps;
    }
    bool SettingsChanged() const { return SettingsStamp() != _settings; }
    // A new store in a folder of its own: the one it replaces closes on its own file (a store
    // whose file is gone would make it again).
    void ReopenSettings() {
        fs::path old = _settingsFolder;
        _settingsFolder = _scratch.data / ("settings-" + std::to_string(_plays));
        _world->AddSystem<Engine::Settings>(_world->log(), _settingsFolder);
        std::error_code ignored;
        fs::remove_all(old, ignored);
        _settings = SettingsStamp();
    }

    const Scratch& _scratch;
    const Engine::TypeRegistry& _registry;
    std::unique_ptr<Engine::World> _world;
    std::unique_ptr<Engine::AssetSnapshot> _snapshot;
    size_t _assets = 0, _templates = 0;
    std::vector<Stamp> _settings;
    fs::path _outbox;
    fs::path _settingsFolder;
    long long _plays = 0;
};

// The input loaded as the game loads it, into the play world, and five frames run. Loading runs
// the same reading as the check: a file the check refused would throw here too, leaving nothing
// behind, so only files without errors are played.
void Play(const Scratch& scratch, const Engine::TypeRegistry& registry) {
    static PlayWorld play(scratch, registry);
    Engine::World& world = play.world();
    Engine::SceneLoader loader(world, registry);
    try {
        std::ifstream in(scratch.file);
        nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        switch (Engine::KindOf(json)) {
            case Engine::ContentKind::Assets: loader.LoadAssets(scratch.file); break;
            case Engine::ContentKind::Scene: loader.LoadScene(scratch.file); break;
            default: world.Instantiate(loader.LoadTemplate(scratch.file)); break;
        }
        world.Tick(5);
    } catch (const Engine::SceneLoadError&) {
        // every problem is in the error; the world holds nothing of the file
    }
    play.Reset();
}

}  // namespace

// Most mutations keep the input JSON and change one value, key or list in it, with the scene
// format's words (the registry's type and field names), so that inputs get past the parser to
// the loader's deep paths; the rest are libFuzzer's own byte mutations.
#ifdef DD_LIBFUZZER
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    static const JsonMutator mutator(Registry());
    return mutator.Mutate(data, size, maxSize, seed);
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scratch& scratch = TheScratch();
    std::ofstream(scratch.file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    bool errors = Check(scratch, Registry());
    CheckGameRules(scratch.file);
    if (!errors) Play(scratch, Registry());
    return 0;
}
