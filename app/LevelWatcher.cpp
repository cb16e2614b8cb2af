/*
 * Reloads the level being played when its file or a template changes on disk. OnInput looks at
 * most four times a second: it finds the current level's file, compares write times through
 * Changed and calls Reload if needed. Reload builds the new template beside the old one, swaps it
 * into the level list and raises the signal that asks for a restart. Changed asset files are only
 * reported. _stamps and _watched carry what was seen from one look to the next.
 */
#include "app/LevelWatcher.h"

#include "app/GameSetup.h"

#include "engine/core/World.h"
#include "engine/data/List.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"
#include "engine/scene/ContentCheck.h"
#include "engine/scene/SceneLoader.h"

namespace {

constexpr auto kCheckInterval = std::chrono::milliseconds(250);

}  // namespace

// _levelFiles is built from _content, so the class must declare _content first. The level list is
// read once, and later edits to it do not alter which files are watched.
LevelWatcher::LevelWatcher(const Engine::TypeRegistry& registry, std::filesystem::path contentRoot, std::FILE* out)
    : _registry(registry), _content(std::move(contentRoot)), _out(out), _levelFiles(LevelFiles(_content)) {}

// An empty path means there is nothing to watch: no level object exists, a shared variable is
// missing, or the index lies outside the list.
std::filesystem::path LevelWatcher::CurrentLevelFile(Engine::World& world) const {
    auto* current = world.FindAsset<Engine::SharedInt>("currentLevel");
    auto* level = world.FindAsset<Engine::SharedObject>("currentLevelObject");
    if (!current || !level || !level->Value()) return {};
    int index = current->Value();
    return index >= 0 && index < static_cast<int>(_levelFiles.size()) ? _levelFiles[index] : std::filesystem::path();
}

std::vector<std::filesystem::path> LevelWatcher::Changed(const std::vector<std::filesystem::path>& files) {
    std::vector<std::filesystem::path> changed;
    for (const std::filesystem::path& file : files) {
        std::error_code error;
        Stamp stamp = std::filesystem::last_write_time(file, error);
        if (error) continue;  // being replaced: looked at again next time
        // The first sight of a file only records its time; from the second on, a different time
        // counts as a change. The test is for difference, not for newer, so restoring an older
        // copy is noticed too.
        auto [known, added] = _stamps.try_emplace(file, stamp);
        if (!added && known->second != stamp) {
            known->second = stamp;
            changed.push_back(file);
        }
    }
    return changed;
}

void LevelWatcher::OnInput(Engine::World& world) {
    auto now = std::chrono::steady_clock::now();
    // A steady clock keeps the interval right when the system time is changed.
    if (now < _nextCheck) return;
    _nextCheck = now + kCheckInterval;
    std::filesystem::path level = CurrentLevelFile(world);
    if (level.empty()) return;
    bool switched = level != _watched;
    // Without its old stamp the file counts as new in the pass below, so edits made while another
    // level was played cause no reload.
    if (switched) _stamps.erase(level);  // a level played anew starts from its file as it is now
    std::vector<std::filesystem::path> files = {level};
    // All templates are watched, not just the level's own file. If the level lies in that folder
    // it is listed twice, but it is reported once because the first look updates its stamp.
    for (const std::filesystem::path& folder : {_content / "templates", _content / "assets"})
        for (const std::filesystem::path& file : Engine::ContentFiles(folder)) files.push_back(file);
    std::vector<std::filesystem::path> changed = Changed(files);
    if (switched) {  // said once the stamps are taken: a change from now on is seen
        _watched = level;
        std::fprintf(_out, "watch: watching %s and %s\n", level.c_str(), (_content / "templates").c_str());
    }
    bool reload = false;
    for (const std::filesystem::path& file : changed) {
        if (file.parent_path() == _content / "assets") {
            std::fprintf(_out, "watch: %s changed; data assets are shared by the whole game: restart to use it\n",
                         file.c_str());
            continue;
        }
        // However many files changed, the level is reloaded once.
        reload = true;
    }
    std::fflush(_out);
    if (reload) Reload(world, level);
}

void LevelWatcher::Reload(Engine::World& world, const std::filesystem::path& level) {
    Engine::GameObject* root = nullptr;
    try {
        Engine::SceneLoader loader(world, _registry);
        // Loaded before anything is replaced, so a broken file leaves the list and the running
        // level untouched.
        root = &loader.LoadTemplate(level);
    } catch (const Engine::SceneLoadError& error) {
        for (const Engine::Problem& problem : error.problems) std::fprintf(_out, "%s\n", problem.ToString().c_str());
        std::fprintf(_out, "watch: %s has %zu problems; the running level is kept\n", level.c_str(),
                     error.problems.size());
        std::fflush(_out);
        world.log().Error("watch: {} has problems; the running level is kept", level.string());
        return;
    }
    auto* levels = world.FindAsset<Engine::ObjectList>("levelSet");
    auto* current = world.FindAsset<Engine::SharedInt>("currentLevel");
    auto* reloadLevel = world.FindAsset<Engine::Signal>("RequestReloadLevel");
    if (!levels || !current || !reloadLevel) return;
    // The list gets the new template before the old one is destroyed, so it does not hold a dead
    // object in between. The index is the one CurrentLevelFile used, which ties the file to its
    // place in the list.
    Engine::Handle<Engine::GameObject> replaced = levels->Get(current->Value());
    levels->Set(current->Value(), Engine::Handle<Engine::GameObject>(*root));
    if (replaced) world.Destroy(*replaced);  // the running copy needs nothing of its template
    std::fprintf(_out, "watch: reloaded %s\n", level.c_str());
    std::fflush(_out);
    world.log().Info("watch: reloaded {}", level.string());
    // Raised last, so that whoever answers it finds the new template in the list.
    reloadLevel->Raise();
}
