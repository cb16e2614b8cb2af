/*
 * Assembles the game on top of an engine world in separate steps. The types must be in the
 * registry before LoadGame reads content that names them, and the services go into the world
 * before that too, because loading audio clips relies on one. StartAtLevel comes after loading,
 * since it counts the levels in the loaded list, while CheckStartLevel makes the same test from
 * the list's file and needs no world. Both share one range check, so a bad level number gives the
 * same message either way.
 */
#include "app/GameSetup.h"

#include "app/AutoPlayer.h"
#include "app/Shell.h"

#include <SDL.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/World.h"
#include "engine/data/List.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RegisterAnimationTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/services/AppFocus.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/Settings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "game/gameplay/RegisterPresentationTypes.h"
#include "game/levels/LevelSaveManager.h"
#include "game/levels/RegisterLevelTypes.h"
#include "game/track/RegisterTrackTypes.h"
#include "game/ui/RegisterFeedbackTypes.h"
#include "game/ui/RegisterGameUiTypes.h"
#include "game/utility/DevelopmentBuild.h"
#include "game/utility/RegisterDevToolTypes.h"
#include "game/utility/RegisterUtilityTypes.h"

// Only the interface and audio registrations take the content root; the others need just the
// registry.
void RegisterGameTypes(Engine::TypeRegistry& registry, const std::filesystem::path& contentRoot) {
    Engine::RegisterSceneTypes(registry);
    Engine::RegisterPhysicsTypes(registry);
    Engine::RegisterRenderTypes(registry);
    Engine::RegisterAnimationTypes(registry);
    Engine::RegisterUiTypes(registry, contentRoot);
    Engine::RegisterAudioTypes(registry, contentRoot);
    Tarvex::TrackBuilder::RegisterTrackTypes(registry);
    RegisterGameplayTypes(registry);
    RegisterPresentationTypes(registry);
    RegisterLevelTypes(registry);
    RegisterGameUiTypes(registry);
    RegisterFeedbackTypes(registry);
    RegisterUtilityTypes(registry);
    RegisterDevToolTypes(registry);
}

// The dummy sound driver has to be in the environment before Audio is added. The final 0 keeps a
// driver that the environment already names, so a headless run can still be given another one.
void AddGameServices(Engine::World& world, const RunOptions& options) {
    // Headless runs are simulations and tests: no sound card, and no ALSA complaints about one.
    if (options.headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Autoplay wins when an input file is given too. With neither, no source is set here and Input
    // keeps the one it has.
    auto& input = world.AddSystem<Engine::Input>();
    if (options.autoplay)
        input.SetSource(std::make_unique<AutoPlayer>(world));
    else if (!options.inputFile.empty())
        input.SetSource(std::make_unique<Engine::ScriptedInput>(Engine::ScriptedInput::Load(options.inputFile)));
    world.AddSystem<Engine::UiSystem>();
    world.AddSystem<Engine::AppFocus>();
    world.AddSystem<Engine::Physics>();
    world.AddSystem<Engine::Tweens>();
    world.AddSystem<Engine::Audio>(world.log());  // before content: clips decode when they load
    Engine::AddDeviceServices(world, Engine::ResolveDataDirectory(options.dataDir, world.log()));
#ifndef NDEBUG
    // Present only in builds without NDEBUG, so code that asks for this system must cope with its
    // absence.
    world.AddSystem<Tarvex::Utility::DevelopmentBuild>();  // keeps what only developers should see
#endif
}

namespace {

// A level past the list is refused rather than wrapped: a designer asking for level 12 of 10 has
// mistyped (docs/decisions.md).
void CheckLevelInList(int level, int count) {
    // Levels are 1-based here. With 10 levels, 1 to 10 pass, while 0 and 12 throw.
    if (level < 1 || level > count)
        throw ShellError(
            fmt::format("--level {}: the game has {} level{} (1 to {})", level, count, count == 1 ? "" : "s", count));
}

}  // namespace

// The store resumes where the stored progress says, so the store writes it.
void StartAtLevel(Engine::World& world, int level) {
    auto* levels = world.FindAsset<Engine::ObjectList>("levelSet");
    // A missing list counts as 0 levels, so any number is refused.
    CheckLevelInList(level, levels ? levels->Count() : 0);
    // The stored index is 0-based: level 3 is stored as 2.
    Tarvex::LevelManager::LevelSaveManager::StoreStartAt(world.Get<Engine::Settings>(), level - 1);
}

void CheckStartLevel(const std::filesystem::path& contentRoot, int level) {
    size_t count = LevelFiles(contentRoot).size();
    // A count of 0 may mean that the list could not be read, so it must not be reported as a wrong
    // level number.
    if (count > 0) CheckLevelInList(level, static_cast<int>(count));
}

// The first match wins. A folder given in the options is returned without a look at the disk,
// "content" is relative to the working directory, and the last choice is a path fixed when the
// program is built.
std::filesystem::path FindContentRoot(const RunOptions& options) {
    if (!options.contentDir.empty()) return options.contentDir;
    if (std::filesystem::is_directory("content")) return "content";
    return std::filesystem::path(DD_SOURCE_DIR) / "content";
}

void LoadGame(Engine::World& world, const Engine::TypeRegistry& registry, const std::filesystem::path& contentRoot,
              const Engine::FileTexts& unsaved) {
    Engine::SceneLoader loader(world, registry);
    // Handed over before either load, so that both the assets and the scene see the unsaved texts.
    loader.ReadUnsaved(unsaved);
    // Assets come first so that the scene can refer to them by id.
    loader.LoadAssets(contentRoot / "assets");
    loader.LoadScene(contentRoot / "scenes" / "game.json");
}

std::vector<std::filesystem::path> LevelFiles(const std::filesystem::path& contentRoot) {
    std::filesystem::path list = contentRoot / "assets/level_list.json";
    std::vector<std::filesystem::path> files;
    std::string problem;
    std::optional<std::string> text = Engine::ReadBoundedFile(list, Engine::kContentFileLimit, problem);
    // Parsing without exceptions marks bad JSON as discarded, so a broken file ends in an empty
    // result below, just like an unreadable one.
    nlohmann::json document = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text) return files;
    if (document.is_discarded()) return files;
    for (const auto& asset : document.value("assets", nlohmann::json::array()))
        if (asset.value("id", "") == "levelSet")
            for (const auto& item : asset.value("items", nlohmann::json::array()))
                files.push_back((list.parent_path() / item.value("template", "")).lexically_normal());
    // Template paths are relative to the list's own folder, and normalising removes the detour:
    // content/assets/../levels/a.json becomes content/levels/a.json. An item without a template
    // still adds an entry, so the size matches the number of items, which CheckStartLevel relies
    // on.
    return files;
}
