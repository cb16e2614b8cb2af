// validate's game rules on small content folders: a level director whose tutorial list would stop
// the game is rejected with its place; the shipped content passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameRules.h"

namespace {

// Runs CheckGameRules on a throwaway content folder and compares the problems it reports with a
// table of cases. SetUp writes a scene whose level director names the lists "levels" and
// "tutorial"; Lists then writes those two under the same ids, anew for each row, so it has to run
// before the check. A second test, outside the fixture, runs the same check on the content folder
// under DD_SOURCE_DIR and turns each problem into a failure.
struct Rules : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dunkdash-rules-" + std::to_string(::getpid()));

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "assets");
        std::filesystem::create_directories(dir / "scenes");
        // The component stands on the third line of this text, which the test expects as the
        // problem's line, so a line break added above it changes that number.
        std::ofstream(dir / "scenes/game.json") << R"({"objects": [
  {"name": "LevelDirector",
   "components": [{"type": "LevelManagerDebugger", "levelSet": "levels", "skippableLevelsIndex": "tutorial"}]}
]})";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Pastes `tutorial` as it stands between the brackets: 3 and "0, 1" give the lists
    // [null,null,null] and [0, 1], and an empty string gives an empty list.
    void Lists(int levels, const std::string& tutorial) {
        std::string items;
        for (int i = 0; i < levels; ++i) items += std::string(i ? "," : "") + "null";
        std::ofstream(dir / "assets/lists.json") << R"({"assets": [
  {"id": "levels", "type": "ObjectList", "items": [)" + items +
                                                        R"(]},
  {"id": "tutorial", "type": "IntList", "items": [)" + tutorial +
                                                        R"(]}
]})";
    }
};

}  // namespace

TEST_F(Rules, TutorialListsThatWouldStopThePlayerAreRejected) {
    struct Case {
        int levels;
        const char* tutorial;
        size_t problems;
        const char* says;
    } cases[] = {
        {5, "0, 1", 0, ""},
        {5, "0, 4", 1, "the last level (index 4) cannot be a tutorial level"},
        {5, "0, 7", 1, "tutorial level 7 is not in the level list of 5 levels"},
        {5, "-1", 1, "tutorial level -1 is not in the level list"},
        {1, "0", 1, "the last level (index 0)"},
        {0, "", 1, "the level list holds no level"},
    };
    for (const Case& c : cases) {
        Lists(c.levels, c.tutorial);
        auto problems = CheckGameRules(dir);
        ASSERT_EQ(problems.size(), c.problems) << c.tutorial;
        // A row without problems has no problems[0] to look at.
        if (!c.problems) continue;
        EXPECT_NE(problems[0].message.find(c.says), std::string::npos) << problems[0].ToString();
        EXPECT_NE(problems[0].file.find("scenes/game.json"), std::string::npos);
        EXPECT_EQ(problems[0].line, 3);  // the director's line
    }
}

TEST(ShippedContent, FollowsTheGameRules) {
    auto problems = CheckGameRules(std::filesystem::path(DD_SOURCE_DIR) / "content");
    for (auto& p : problems) ADD_FAILURE() << p.ToString();
}

// The rules look for the level director by its type: a component whose "type" is not a string is
// the loader's to report, not a reason for validate to abort.
TEST_F(Rules, AComponentTypeThatIsNotAStringIsLeftToTheLoader) {
    std::ofstream(dir / "scenes/game.json") << R"({"objects": [
  {"name": "A", "components": [{"type": {"name": "LevelManagerDebugger"}}, {"type": 5}]}
]})";
    EXPECT_NO_THROW(EXPECT_TRUE(CheckGameRules(dir).empty()));
}
