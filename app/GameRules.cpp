/*
 * Checks the level director's lists across all content files, working on raw JSON without building
 * a world. CheckGameRules first reads and parses every file, then indexes the assets by id, since
 * a component in one file may name a list held in another. Last it walks each file's object trees
 * for director components, resolves their two list fields through the index and compares the
 * tutorial indices with the level count. What it cannot read or resolve is skipped, so only broken
 * rules come back as problems.
 */
#include "app/GameRules.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/BoundedFile.h"
#include "engine/scene/JsonLocation.h"
#include "engine/scene/SceneLoader.h"

namespace {

using Json = nlohmann::json;

// The raw text is kept beside the parsed form because the line number of a problem is worked out
// from it.
struct File {
    std::string path;
    std::string text;
    Json json;
};

struct AssetEntry {
    const File* file;
    std::string pointer;
    const Json* value;
};

Engine::Problem ProblemAt(const File& file, const std::string& pointer, std::string message) {
    // The pointer serves twice: it gives the line within the file's text and is reported itself.
    return {Engine::ProblemKind::Error, file.path, Engine::LineOfPointer(file.text, pointer), pointer,
            std::move(message)};
}

// Whether `component` is an object whose "type" is `type` (a "type" of another kind is the
// loader's to report).
bool IsOfType(const Json& component, const std::string& type) {
    if (!component.is_object()) return false;
    auto found = component.find("type");
    return found != component.end() && found->is_string() && found->get_ref<const std::string&>() == type;
}

// Every component of `type` in the objects under `object`, with its JSON pointer.
void FindComponents(const Json& object, const std::string& pointer, const std::string& type,
                    std::vector<std::pair<const Json*, std::string>>& out) {
    // Walks depth first, an object's own components before its children, and extends the pointer
    // at each step, for example to /objects/0/children/2/components/1. The results point into the
    // parsed document, so that must outlive them.
    if (!object.is_object()) return;
    if (auto components = object.find("components"); components != object.end() && components->is_array())
        for (size_t i = 0; i < components->size(); ++i)
            if (IsOfType((*components)[i], type))
                out.push_back({&(*components)[i], pointer + "/components/" + std::to_string(i)});
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (size_t i = 0; i < children->size(); ++i)
            FindComponents((*children)[i], pointer + "/children/" + std::to_string(i), type, out);
}

}  // namespace

std::vector<Engine::Problem> CheckGameRules(const std::filesystem::path& content) {
    std::vector<File> files;
    for (const std::filesystem::path& path : Engine::ContentFiles(content)) {
        // A file that cannot be read, or is past the limit, is the content check's to report.
        std::string problem;
        std::error_code error;
        std::optional<std::string> text = std::filesystem::is_regular_file(path, error)
                                              ? Engine::ReadBoundedFile(path, Engine::kContentFileLimit, problem)
                                              : std::nullopt;
        // One unreadable file does not stop the check; the others are still examined.
        if (!text) continue;
        // With exceptions off, malformed JSON comes back as a discarded value, which the next line
        // drops.
        Json json = Json::parse(*text, nullptr, false);
        if (!json.is_discarded()) files.push_back({path.generic_string(), std::move(*text), std::move(json)});
    }
    // Built only once the file list is complete: the entries point into its elements, and a later
    // push_back could move them. When an id occurs twice, the entry read last replaces the earlier
    // one.
    std::map<std::string, AssetEntry> assets;
    for (const File& file : files)
        if (auto list = file.json.find("assets"); list != file.json.end() && list->is_array())
            for (size_t i = 0; i < list->size(); ++i)
                if ((*list)[i].is_object() && (*list)[i].contains("id") && (*list)[i]["id"].is_string())
                    assets[(*list)[i]["id"]] = {&file, "/assets/" + std::to_string(i), &(*list)[i]};

    // Follows a field to the "items" array of the asset it names. Null stands for every way this
    // can fail: the field is absent or not a string, the id is unknown, or the asset has no such
    // array.
    auto items = [&](const Json& component, const char* field) -> const Json* {
        auto id = component.find(field);
        if (id == component.end() || !id->is_string()) return nullptr;
        auto found = assets.find(*id);
        if (found == assets.end()) return nullptr;
        auto list = found->second.value->find("items");
        return list != found->second.value->end() && list->is_array() ? &*list : nullptr;
    };

    std::vector<Engine::Problem> problems;
    for (const File& file : files) {
        std::vector<std::pair<const Json*, std::string>> directors;
        if (auto objects = file.json.find("objects"); objects != file.json.end() && objects->is_array())
            for (size_t i = 0; i < objects->size(); ++i)
                FindComponents((*objects)[i], "/objects/" + std::to_string(i), "LevelManagerDebugger", directors);
        // A document may hold a single tree under "root" instead of a list under "objects"; both
        // are searched, and find on a document that is not an object simply gives end().
        if (auto root = file.json.find("root"); root != file.json.end())
            FindComponents(*root, "/root", "LevelManagerDebugger", directors);
        for (auto& [director, pointer] : directors) {
            const Json* levels = items(*director, "levelSet");
            const Json* tutorial = items(*director, "skippableLevelsIndex");
            if (!levels) continue;  // an unknown or unassigned list is the loader's to report
            long long count = static_cast<long long>(levels->size());
            // There is no early exit here, so with an empty list every integer tutorial index is
            // reported as well.
            if (count == 0) problems.push_back(ProblemAt(file, pointer + "/levelSet", "the level list holds no level"));
            if (!tutorial) continue;
            for (const Json& index : *tutorial) {
                // Indices of another kind are passed over, as the conversion below expects an
                // integer.
                if (!index.is_number_integer()) continue;
                long long level = index.get<long long>();
                // Indices are 0-based. With 10 levels, 0 to 8 pass, 9 is the last level and gets
                // the second message, and -1 or 10 gets the first.
                if (level < 0 || level >= count)
                    problems.push_back(ProblemAt(file, pointer + "/skippableLevelsIndex",
                                                 "tutorial level " + std::to_string(level) +
                                                     " is not in the level list of " + std::to_string(count) +
                                                     " levels"));
                else if (level == count - 1)
                    problems.push_back(ProblemAt(
                        file, pointer + "/skippableLevelsIndex",
                        "the last level (index " + std::to_string(level) +
                            ") cannot be a tutorial level: after the first pass the skip would run past the end of "
                            "the list and no level would load"));
            }
        }
    }
    return problems;
}
