/*
 * Reads content files into a world through a LoadBatch, keeps the problems and wiring it gathered,
 * and rolls the batch back. CheckContent goes through ReadContent, which widens the path to its
 * surrounding assets and supplies a scratch world; ReadContentIn does the reading, and reads just
 * the files it is given.
 */
#include "engine/scene/ContentCheck.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/detail/LoadBatch.h"

namespace Engine {

namespace {

// The content files of `path`, after the data assets of its content folder when `path` lies
// inside one (a level names the game's shared signals and materials).
std::vector<std::filesystem::path> WithAssetsAround(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> files = ContentFiles(path);
    std::filesystem::path assets = ContentRootOf(path) / "assets";
    std::error_code error;
    if (!std::filesystem::is_directory(assets, error)) return files;
    std::set<std::filesystem::path> given;
    // Canonical paths make two spellings of one file, such as "content/assets/a.json" and
    // "./content/assets/a.json", compare equal; otherwise it would be listed twice.
    for (const std::filesystem::path& file : files) given.insert(std::filesystem::weakly_canonical(file, error));
    std::vector<std::filesystem::path> around;
    for (const std::filesystem::path& file : ContentFiles(assets))
        if (!given.contains(std::filesystem::weakly_canonical(file, error))) around.push_back(file);
    around.insert(around.end(), files.begin(), files.end());
    return around;
}

}  // namespace

ContentReport ReadContent(const std::filesystem::path& path, const TypeRegistry& registry, const FileTexts& unsaved) {
    // The world dies on return, taking with it whatever the rollback leaves dormant.
    World world({.clock = std::make_unique<FixedStepClock>(1.0 / 60.0), .seed = 1, .logToConsole = false});
    return ReadContentIn(world, WithAssetsAround(path), registry, unsaved);
}

ContentReport ReadContentIn(World& world, const std::vector<std::filesystem::path>& files, const TypeRegistry& registry,
                            const FileTexts& unsaved) {
    TemplateCache templates;
    std::vector<std::string> assetIds;
    ContentReport report;
    {
        LoadBatch batch(world, registry, templates, assetIds);
        batch.CollectWiring();
        batch.ReadUnsavedFrom(unsaved);
        batch.ReadContentFiles(files);
        report.problems = batch.Problems();
        report.wiring = batch.Wiring();
        // Runs after the results are copied into the report, which outlives the batch.
        batch.Rollback();
    }
    // A file that is both checked and referenced (a level in the level list) is read twice: its
    // problems are reported once.
    std::set<std::string> seen;
    std::erase_if(report.problems, [&seen](const Problem& problem) { return !seen.insert(problem.ToString()).second; });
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

std::filesystem::path ContentRootOf(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    for (std::filesystem::path folder = absolute; !folder.empty(); folder = folder.parent_path()) {
        if (std::filesystem::is_directory(folder / "assets", error)) {
            // Climbs from `path` as the caller wrote it, so a relative path gives a relative root:
            // for "content/scenes/game.json" the relative part is "../..", which normalises to
            // "content/" and is returned as "content".
            std::filesystem::path root = (path / std::filesystem::relative(folder, absolute, error)).lexically_normal();
            return root.has_filename() ? root : root.parent_path();  // "content/", not "content/."
        }
        // The filesystem root is its own parent, so without this the loop would never end.
        if (folder == folder.parent_path()) break;
    }
    return std::filesystem::is_directory(path, error) ? path : path.parent_path();
}

}  // namespace Engine
