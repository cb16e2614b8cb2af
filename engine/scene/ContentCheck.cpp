#include "engine/scene/ContentCheck.h"

#include <algorithm>
#include <tuple>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/detail/LoadBatch.h"

namespace Engine {

ContentReport ReadContent(const std::filesystem::path& path, const TypeRegistry& registry, const FileTexts& unsaved) {
    World world({.clock = std::make_unique<FixedStepClock>(1.0 / 60.0), .seed = 1, .logToConsole = false});
    TemplateCache templates;
    std::vector<std::string> assetIds;
    ContentReport report;
    {
        LoadBatch batch(world, registry, templates, assetIds);
        batch.CollectWiring();
        batch.ReadUnsavedFrom(unsaved);
        batch.ReadContentFiles(ContentFiles(path));
        report.problems = batch.Problems();
        report.wiring = batch.Wiring();
        batch.Rollback();
    }
    std::stable_sort(report.problems.begin(), report.problems.end(), [](const Problem& a, const Problem& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    std::sort(report.wiring.begin(), report.wiring.end(), [](const WiringLine& a, const WiringLine& b) {
        return std::tie(a.source, a.handler, a.file, a.line) < std::tie(b.source, b.handler, b.file, b.line);
    });
    return report;
}

std::vector<Problem> CheckContent(const std::filesystem::path& path, const TypeRegistry& registry,
                                  const FileTexts& unsaved) {
    return ReadContent(path, registry, unsaved).problems;
}

}  // namespace Engine
