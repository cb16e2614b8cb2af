#pragma once
// Face of engine/scene: game and app code include SceneLoader.h, TypeRegistry.h, RegisterSceneTypes.h,
// ContentCheck.h and the listener headers; the readers and contexts in detail/ are the loader's own.
// Loads content files into a world:
// - data assets (content/assets/): each with a stable id, into the world's assets;
// - templates (content/levels/, content/templates/; a level is a template): dormant objects to
//   Instantiate, or to place inside another file ({"template": file, "set": {...}}: a dormant copy
//   there, so the character is written once and placed by every level);
// - scenes (content/scenes/): live objects, created as Instantiate creates them: every object
//   and field is in place before the first Awake; Awake and OnEnable run at once, Start on the
//   next frame.
// Loading is all or nothing: on any error nothing of the call stays in the world (objects,
// templates it referenced or placed, assets) and SceneLoadError lists every problem with its place.
// Templates are cached by file: referencing, placing or loading one twice reads it once.
//
// Costs: files are parsed whole with nlohmann/json; a scene is built once as dormant data and
// instantiated once. Nothing of this runs during frames.
#include <filesystem>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/FileTexts.h"
#include "engine/scene/Problem.h"
#include "engine/scene/detail/LoadBatch.h"

namespace Engine {

class TypeRegistry;

class SceneLoader {
public:
    // The registry must outlive the loader; the world must outlive both.
    SceneLoader(World& world, const TypeRegistry& registry) : _world(world), _registry(registry) {}

    // An asset file, or every .json file under a folder, read as one set so that their assets
    // may refer to one another.
    void LoadAssets(const std::filesystem::path& path);
    GameObject& LoadTemplate(const std::filesystem::path& file);
    // The scene's root objects, live.
    std::vector<GameObject*> LoadScene(const std::filesystem::path& file);

    // From now on, files in `texts` are read from there instead of the disk (an editor's unsaved
    // documents; keys from FileTextsKey).
    void ReadUnsaved(FileTexts texts) { _unsaved = std::move(texts); }

    // Required fields that loaded files left unassigned (each is also logged as a warning).
    const std::vector<Problem>& Unassigned() const { return _unassigned; }

private:
    void Finish(LoadBatch& batch);

    World& _world;
    const TypeRegistry& _registry;
    TemplateCache _templates;
    std::vector<std::string> _assetIds;
    std::vector<Problem> _unassigned;
    FileTexts _unsaved;
};

// The .json files at `path` (the file itself, or every one under the folder), sorted.
std::vector<std::filesystem::path> ContentFiles(const std::filesystem::path& path);

}  // namespace Engine
