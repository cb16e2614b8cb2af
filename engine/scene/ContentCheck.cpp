#include "engine/scene/ContentCheck.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/detail/LoadBatch.h"

namespace Engine {

std::vector<Problem> CheckContent(const std::filesystem::path& path, const TypeRegistry& registry,
                                  const FileTexts& unsaved) {
    World world({.clock = std::make_unique<FixedStepClock>(1.0 / 60.0), .seed = 1, .logToConsole = false});
    TemplateCache templates;
    std::vector<std::string> assetIds;
    std::vector<Problem> problems;
    {
        LoadBatch batch(world, registry, templates, assetIds);
        batch.ReadUnsavedFrom(unsaved);
        batch.ReadContentFiles(ContentFiles(path));
        problems = batch.Problems();
        batch.Rollback();
    }
    std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return problems;
}

}  // namespace Engine
