// Validation of a content folder: the shipped content passes; a damaged copy fails with every
// problem and its place; required fields left unassigned are reported though they load.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/ContentCheck.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/scene/ContentFixture.h"

namespace SceneTest {
namespace {

// Runs the content check over whole folders and compares the problems it returns, down to their
// text, order and line. Tests either write small files with Write or call CopyContent and then
// Damage, in that order, because Damage edits the copy. The registry filled by the fixture tells
// the check which types, fields and handlers exist. Where loading matters too, the same files then
// go through a SceneLoader, so that what the check reports can be set against what the loader
// accepts.
class ContentCheckTest : public ContentFixture {
protected:
    // A copy of the sample content files (scene data only) under the scratch folder.
    void CopyContent() {
        // The path below the source folder is kept, so that relative references between the files,
        // such as '../levels/sample_level.json' in the asset list, still resolve in the copy.
        // copy_file throws when its target exists, so this works once per test, on the folder the
        // fixture has just emptied.
        for (const std::filesystem::path& file : Engine::ContentFiles(SourceContent())) {
            std::filesystem::path copy = folder / "content" / file.lexically_relative(SourceContent());
            std::filesystem::create_directories(copy.parent_path());
            std::filesystem::copy_file(file, copy);
        }
    }
    // Replaces `from` by `to` in the copied `file`.
    void Damage(const std::string& file, const std::string& from, const std::string& to) {
        std::filesystem::path path = folder / "content" / file;
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = text.find(from);
        // The first occurrence is replaced, so the searched text must be long enough to single out
        // the intended place. Without this check a changed sample would go on undamaged. Being a
        // fatal assertion inside a helper, it leaves Damage but not the test that called it.
        ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
        // The temporary stream is flushed and closed at the end of this statement, so a check that
        // follows reads the new text.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text.replace(at, from.size(), to);
    }
    static std::string Listed(const std::vector<Engine::Problem>& problems) {
        std::string text;
        for (auto& p : problems) text += p.ToString() + "\n";
        return text;
    }
};

TEST_F(ContentCheckTest, TheSampleContentHasNoProblems) {
    std::vector<Engine::Problem> problems = Engine::CheckContent(SourceContent(), registry);
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

TEST_F(ContentCheckTest, ADamagedCopyReportsEveryProblemWithItsPlace) {
    CopyContent();
    Damage("levels/sample_level.json", "\"handler\": \"SetActive\", \"argument\": true",
           "\"handler\": \"SetActiv\", \"argument\": true");
    Damage("scenes/sample.json", "\"signal\": \"sample.onLevelRequested\"", "\"signal\": \"sample.onLevelRequestd\"");
    std::vector<Engine::Problem> problems = Engine::CheckContent(folder / "content", registry);
    // Two damaged places give three problems, because the asset list that names the broken level
    // gets one of its own. The indices below rely on the order assets, levels, scenes.
    ASSERT_EQ(problems.size(), 3u) << Listed(problems);
    std::string assetFile = (folder / "content/assets/sample_assets.json").generic_string();
    std::string levelFile = (folder / "content/levels/sample_level.json").generic_string();
    std::string sceneFile = (folder / "content/scenes/sample.json").generic_string();
    // The asset list that references the broken level says so, and the level says why.
    EXPECT_EQ(problems[0].ToString(), assetFile +
                                          ":8: /assets/5/items/0/template: template "
                                          "'../levels/sample_level.json' has errors (listed for " +
                                          levelFile + ")");
    EXPECT_EQ(problems[1].ToString(),
              levelFile +
                  ":9: /root/components/0/response/0/handler: unknown handler 'SetActiv' of GameObject "
                  "(closest: SetActive)");
    EXPECT_EQ(problems[2].ToString(),
              sceneFile +
                  ":16: /objects/0/components/1/signal: unknown asset id 'sample.onLevelRequestd' "
                  "(closest: sample.onLevelRequested)");
}

TEST_F(ContentCheckTest, ABrokenAssetFileDoesNotHideTheFilesThatUseIt) {
    CopyContent();
    // The value is wrong but the asset's id is still readable, so files that name the asset must
    // not add unknown-id problems of their own.
    Damage("assets/sample_assets.json", "\"InitialValue\": 0", "\"InitialValue\": \"zero\"");
    std::vector<Engine::Problem> problems = Engine::CheckContent(folder / "content", registry);
    ASSERT_EQ(problems.size(), 1u) << "the scenes still find the asset: " << Listed(problems);
    EXPECT_NE(problems[0].message.find("expected a whole number, got the string \"zero\""), std::string::npos);
}

TEST_F(ContentCheckTest, RequiredFieldsLeftUnassignedFailValidationButLoad) {
    Write("content/assets/a.json", R"({"assets": [{"id": "ping", "type": "Signal"}]})");
    // Ears leaves the signal out and Idle sets it to null; both count as unassigned.
    Write("content/scenes/s.json", R"({"objects": [
        {"name": "Ears", "components": [{"type": "SignalListener", "response": []}]},
        {"name": "Idle", "components": [{"type": "SignalListener", "signal": null}]}]})");
    // This is valid JSON but no kind of content file, which is an error of its own. With the two
    // unassigned fields it makes three problems.
    Write("content/notes.json", R"({"title": "not content"})");
    std::vector<Engine::Problem> problems = Engine::CheckContent(folder / "content", registry);
    ASSERT_EQ(problems.size(), 3u) << Listed(problems);
    EXPECT_EQ(problems[0].kind, Engine::ProblemKind::Error);
    EXPECT_NE(problems[0].message.find("expected a scene {\"objects\"}, a template {\"root\"} or an asset file"),
              std::string::npos);
    EXPECT_EQ(problems[1].kind, Engine::ProblemKind::Unassigned);
    EXPECT_EQ(problems[1].pointer, "/objects/0/components/0/signal");
    EXPECT_EQ(problems[1].message, "required field 'signal' of SignalListener on 'Ears' is unassigned");
    EXPECT_EQ(problems[2].pointer, "/objects/1/components/0/signal");

    // The loader is milder than the check: both objects load, and the two gaps are kept in
    // Unassigned and logged as warnings.
    loader.LoadAssets(folder / "content/assets");
    EXPECT_EQ(loader.LoadScene(folder / "content/scenes/s.json").size(), 2u);
    EXPECT_EQ(loader.Unassigned().size(), 2u);
    EXPECT_TRUE(world.log().Contains("required field 'signal' of SignalListener on 'Ears' is unassigned",
                                     Engine::LogLevel::Warning));
}

TEST_F(ContentCheckTest, TheWiringListsEachSourceWithTheHandlersItReachesWhereTheyAreWritten) {
    Write("wired/assets.json", R"({"assets": [{"id": "ping", "type": "Signal"}, {"id": "ready", "type": "SharedBool"},
                                             {"id": "score", "type": "SharedInt"}]})");
    Write("wired/part.json", R"({"root": {"name": "Part", "components": [
        {"type": "Probe", "target": "Part"},
        {"type": "SignalListener", "signal": "ping", "response": [{"target": "Part#Probe", "handler": "Poke"}]}]}})");
    Write("wired/level.json", R"({"root": {"name": "Level", "children": [
        {"template": "part.json", "name": "A"}, {"template": "part.json", "name": "B"},
        {"name": "Gate", "components": [
          {"type": "Probe", "target": "Level", "onPoke": [{"asset": "ping", "handler": "Raise"},
                                                           {"target": "Level/A#Probe", "handler": "TakeInt", "argument": 2}]},
          {"type": "SharedBoolListener", "variable": "ready",
           "response": [{"target": "Level/Gate", "handler": "SetActive"}, {"asset": "score", "handler": "SetValue", "argument": 3}]}]}]}})");
    Engine::ContentReport report = Engine::ReadContent(folder / "wired", registry);
    EXPECT_TRUE(report.problems.empty()) << Listed(report.problems);
    std::vector<std::string> lines;
    for (const Engine::WiringLine& wire : report.wiring)
        lines.push_back(wire.source + " -> " + wire.handler + " @ " +
                        std::filesystem::path(wire.file).filename().string() + ":" + std::to_string(wire.line));
    // Sorted by source; the part's listener is listed once, in the part, however often it is placed.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "Level/Gate#Probe.onPoke -> Level/A#Probe.TakeInt(2) @ level.json:5",
                  "Level/Gate#Probe.onPoke -> ping.Raise @ level.json:4", "ping -> Part#Probe.Poke @ part.json:3",
                  "ready -> Level/Gate.SetActive @ level.json:7", "ready -> score.SetValue(3) @ level.json:7"}));
}

// An editor checks and loads what it holds, not what the disk has: a damaged unsaved text is
// reported at its file, and a loader given the text loads it instead of the file.
TEST_F(ContentCheckTest, UnsavedTextsAreCheckedAndLoadedInsteadOfTheirFiles) {
    CopyContent();
    std::filesystem::path level = folder / "content/levels/sample_level.json";
    std::ifstream in(level, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string damaged = text;
    // 11 is the length of SetActive with its two quotes. If the sample lacked this handler, find
    // would return npos and replace would throw.
    damaged.replace(damaged.find("\"SetActive\""), 11, "\"SetActiv\"");
    Engine::FileTexts unsaved{{Engine::FileTextsKey(level), damaged}};
    std::vector<Engine::Problem> problems = Engine::CheckContent(folder / "content", registry, unsaved);
    // One problem is the asset list's, for naming a broken level; the other is the level's own and
    // comes second.
    ASSERT_EQ(problems.size(), 2u) << Listed(problems);
    EXPECT_EQ(problems[1].file, level.generic_string());
    EXPECT_TRUE(Engine::CheckContent(folder / "content", registry).empty());  // the file itself is fine

    Engine::SceneLoader damagedLoader(world, registry);  // the asset list refers to the level
    damagedLoader.ReadUnsaved(unsaved);
    EXPECT_THROW(damagedLoader.LoadAssets(folder / "content/assets"), Engine::SceneLoadError);
    // Both loaders fill the same world, so loading the same asset ids again also shows that the
    // failed load left none of them taken.
    Engine::SceneLoader loader(world, registry);
    std::ofstream(level, std::ios::binary | std::ios::trunc) << damaged;  // only the text is sound
    loader.ReadUnsaved({{Engine::FileTextsKey(level), text}});
    EXPECT_NO_THROW(loader.LoadAssets(folder / "content/assets"));
    EXPECT_NO_THROW(loader.LoadTemplate(level));
}

// A level names the content's shared assets: checked alone (or with its folder), it is read
// with the assets of the content folder around it, and has no problems of its own.
TEST_F(ContentCheckTest, AFileOrFolderInsideTheContentIsCheckedWithItsAssetsAround) {
    for (const char* part : {"levels/sample_level.json", "levels", "scenes/sample.json"}) {
        std::vector<Engine::Problem> problems = Engine::CheckContent(SourceContent() / part, registry);
        EXPECT_TRUE(problems.empty()) << part << ":\n" << Listed(problems);
    }
    CopyContent();
    Damage("levels/sample_level.json", "\"SetActive\"", "\"SetActiv\"");
    std::vector<Engine::Problem> problems = Engine::CheckContent(folder / "content/levels/sample_level.json", registry);
    ASSERT_EQ(problems.size(), 2u) << Listed(problems);  // the level, and the asset list naming it
    EXPECT_NE(problems[1].message.find("unknown handler 'SetActiv'"), std::string::npos) << Listed(problems);
    // The root is found from a file two steps below it, and a folder that already is the root
    // gives itself.
    EXPECT_EQ(Engine::ContentRootOf(folder / "content/levels/sample_level.json"), folder / "content");
    EXPECT_EQ(Engine::ContentRootOf(folder / "content"), folder / "content");
}

TEST_F(ContentCheckTest, AFileReadTwiceReportsItsProblemsOnce) {
    CopyContent();
    std::filesystem::path level = folder / "content/levels/sample_level.json";
    // Half of a JSON object cannot be parsed. The level is reached both as a file of the folder
    // and through the asset list, so reporting at each reading would give two parse errors.
    std::filesystem::resize_file(level, std::filesystem::file_size(level) / 2);  // checked and listed
    std::vector<Engine::Problem> problems = Engine::CheckContent(folder / "content", registry);
    size_t parseErrors = 0;
    // Other problems, such as the asset list's remark about the broken level, may be present and
    // are not counted.
    for (const Engine::Problem& problem : problems) parseErrors += problem.message.starts_with("invalid JSON") ? 1 : 0;
    EXPECT_EQ(parseErrors, 1u) << Listed(problems);
}

// Thousands of problems in one file, each at its own line.
TEST_F(ContentCheckTest, EveryProblemOfAFileWithThousandsIsAtItsLine) {
    std::string text = "{\"root\": {\"name\": \"r\", \"children\": [\n";
    constexpr int kChildren = 3000;
    for (int i = 0; i < kChildren; ++i)
        text += std::string(i ? ",\n" : "") + "{\"name\": \"c" + std::to_string(i) + "\",\n \"bogus\": 1}";
    Write("many/many.json", text + "]}}\n");
    std::vector<Engine::Problem> problems = Engine::CheckContent(folder / "many/many.json", registry);
    ASSERT_EQ(problems.size(), static_cast<size_t>(kChildren));
    for (int i = 0; i < kChildren; i += 997) {
        EXPECT_EQ(problems[i].pointer, "/root/children/" + std::to_string(i) + "/bogus");
        EXPECT_EQ(problems[i].line, 3 + 2 * i);
    }
}

}  // namespace
}  // namespace SceneTest
