/*
 * Loads assets, templates and scenes by one path: a LoadBatch reads the files, then Finish either
 * commits the batch or undoes it and throws. Templates and asset ids are kept between calls and
 * handed to each new batch.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>

namespace Engine {

std::vector<std::filesystem::path> ContentFiles(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) return {path};
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::recursive_directory_iterator(path, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes the reading order the same on each
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

void SceneLoader::Finish(LoadBatch& batch) {
    if (batch.HasErrors()) {
        batch.Rollback();
        throw SceneLoadError(batch.Problems());
    }
    batch.Commit(_templates, _assetIds);
    // Errors have thrown by now, so what is left only warrants a warning.
    for (const Problem& problem : batch.Problems()) {
        _world.log().Warning("{}", problem.ToString());
        _unassigned.push_back(problem);
    }
}

void SceneLoader::LoadAssets(const std::filesystem::path& path) {
    LoadBatch batch(_world, _registry, _templates, _assetIds);
    batch.ReadUnsavedFrom(_unsaved);
    batch.ReadAssetFiles(ContentFiles(path));
    Finish(batch);
}

GameObject& SceneLoader::LoadTemplate(const std::filesystem::path& file) {
    LoadBatch batch(_world, _registry, _templates, _assetIds);
    batch.ReadUnsavedFrom(_unsaved);
    GameObject* root = batch.ReadTemplateFile(file);
    Finish(batch);
    // Finish throws on errors, so the pointer is used only after a reading without any.
    return *root;
}

std::vector<GameObject*> SceneLoader::LoadScene(const std::filesystem::path& file) {
    LoadBatch batch(_world, _registry, _templates, _assetIds);
    batch.ReadUnsavedFrom(_unsaved);
    std::vector<GameObject*> staged = batch.ReadSceneFile(file);
    Finish(batch);
    std::vector<GameObject*> live = _world.Instantiate(std::vector<const GameObject*>(staged.begin(), staged.end()));
    // The staged objects were only the originals for Instantiate; the caller gets the copies.
    for (GameObject* object : staged) _world.Destroy(*object);
    return live;
}

}  // namespace Engine
