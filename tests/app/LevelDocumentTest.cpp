// The editor's document without a window: edits go through the track's own operations; a refused
// edit changes nothing; undo gives back the file byte for byte; Save checks the level first and
// writes a file that the game loads with the edited track and balls.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameSetup.h"
#include "app/editor/LevelDocument.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "game/track/TrackInfo.h"
#include "tests/support/TestWorld.h"

namespace {

using Engine::Vector3;
using Tarvex::TrackBuilder::Track;

// Binary mode keeps line endings untranslated, which the byte-for-byte comparisons below rely on.
// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the game's content to edit.
struct LevelEditing : ::testing::Test {
    // The process id keeps parallel runs apart. `content` sits one folder deeper, so its parent is
    // what gets created and removed; `level` is built from it and must stay declared after it.
    std::filesystem::path content =
        std::filesystem::temp_directory_path() / ("dunkdash-editor-" + std::to_string(::getpid())) / "content";
    std::filesystem::path level = content / "levels/level_03.json";
    Engine::TypeRegistry registry;

    void SetUp() override {
        // Clears what an aborted run with the same process id may have left. Just the parent is
        // then created, as the recursive copy makes `content` itself.
        std::filesystem::remove_all(content.parent_path());
        std::filesystem::create_directories(content.parent_path());
        std::filesystem::copy(std::filesystem::path(DD_SOURCE_DIR) / "content", content,
                              std::filesystem::copy_options::recursive);
        RegisterGameTypes(registry, content);
    }
    void TearDown() override { std::filesystem::remove_all(content.parent_path()); }

    // The level as the game loads it: its root, a dormant template.
    Engine::GameObject& LoadedLevel(Engine::World& world) {
        // Reads from the files on disk, so a document's edits show up here only once they have
        // been saved.
        Engine::SceneLoader loader(world, registry);
        loader.LoadAssets(content / "assets");
        return loader.LoadTemplate(level);
    }

    static std::vector<Vector3> PointsOf(const Track& track) {
        std::vector<Vector3> points;
        for (int i = 0; i < track.PointCount(); ++i) points.push_back(track[i]);
        return points;
    }
};

// A size mismatch leaves this helper before the loop can index past the shorter list, but the
// calling test carries on. The tolerance applies to each coordinate separately.
void ExpectNear(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[i][k], expected[i][k], 1e-4f) << "point " << i;
}

}  // namespace

// With no edit made, the text must equal the file exactly; otherwise the first save of a level
// would also rewrite lines nobody touched.
TEST_F(LevelEditing, EveryShippedLevelReadsBackToItsOwnBytes) {
    for (const auto& entry : std::filesystem::directory_iterator(content / "levels")) {
        LevelDocument document(entry.path());
        EXPECT_EQ(document.Text(), ReadFile(entry.path())) << entry.path();
        EXPECT_FALSE(document.Modified());
    }
}

TEST_F(LevelEditing, EditedTrackAndBallsAreSavedAndLoadByTheGameAsEdited) {
    const std::string original = ReadFile(level);
    LevelDocument document(level);
    // Child 2 of the root has to be the balls object. The count is compared further down with the
    // object found by the name \"Balls\", so reordering the root's children in the level breaks
    // this test.
    const int balls = static_cast<int>(document.Content()["root"]["children"][2]["children"].size());
    ASSERT_TRUE(document.EditTrack("move anchor 3", [](Track& t) { t.MovePoint(3, t[3] + Vector3(1, 0.5f, 0)); }).done);
    // Track time advances by 1 per segment, so 0.5 is halfway along segment 0. The split raises
    // every later segment's index by one, and the toggle of segment 5 that follows already uses
    // the new numbering.
    ASSERT_TRUE(document.EditTrack("split segment 0", [](Track& t) { t.SplitSegment(t.EvaluateTime(0.5f), 0); }).done);
    ASSERT_TRUE(document.EditTrack("toggle segment 5", [](Track& t) { t.ToggleSegmentStatus(5); }).done);
    // Four balls at 30, 32, 34 and 36 m along the track, each 0.8 m above it.
    EditOutcome row = document.PlaceBalls({.from = 30, .spacing = 2, .count = 4, .height = 0.8f});
    ASSERT_TRUE(row.done) << row.message;
    EXPECT_TRUE(document.Modified());
    // A copy taken before saving, to compare with what the game loads from the file.
    const Track edited = document.LevelTrack();

    // Save may also report problems that do not prevent writing; just those for which Stops is
    // true fail the test.
    std::vector<Engine::Problem> problems = document.Save(registry, content);
    for (const Engine::Problem& problem : problems) EXPECT_FALSE(document.Stops(problem)) << problem.ToString();
    EXPECT_FALSE(document.Modified());
    const std::string saved = ReadFile(level);
    EXPECT_EQ(saved, document.Text());
    // Readable and diffable: the lines before the track and the whole goal are as they were.
    EXPECT_EQ(saved.substr(0, saved.find("\"_points\"")), original.substr(0, original.find("\"_points\"")));
    // Searched for anywhere in the saved text, because edits to the track and balls can shift the
    // goal's offset.
    EXPECT_NE(saved.find(original.substr(original.find("\"name\": \"Goal\""), 2000)), std::string::npos);

    Engine::World world{TestSupport::QuietWorld()};
    Engine::GameObject& loaded = LoadedLevel(world);
    // Copied by value, so the EvaluateParameters call below works on this copy and not on the
    // loaded component.
    Track track = loaded.transform().Find("Track")->gameObject().GetComponent<Tarvex::TrackBuilder::TrackInfo>()->Track;
    ExpectNear(PointsOf(track), PointsOf(edited));
    // 18 segments before the edits plus the one from the split; moving a point and toggling a
    // segment add none.
    EXPECT_EQ(track.SegmentCount(), 19);
    EXPECT_FALSE(track.GetSegmentStatus(5));
    EXPECT_FALSE(track.GetSegmentStatus(3));  // the gap that was segment 2, one further on after the split
    Engine::Transform& ballsObject = *loaded.transform().Find("Balls");
    ASSERT_EQ(ballsObject.ChildCount(), balls + 4);
    // New balls are appended after the existing ones, so with zero-based children the first new
    // one is at index `balls`, while its name counts from one.
    Engine::Transform& first = ballsObject.GetChild(balls);
    EXPECT_EQ(first.gameObject().Name(), "Ball_" + std::to_string(balls + 1));
    track.EvaluateParameters(1024);  // metres as the runner counts them
    Vector3 onRoad = track.EvaluateTime(track.GetTimeFromDistance(30)) + Vector3(0, 0.8f, 0);
    EXPECT_LT(Engine::Math::Distance(first.LocalPosition(), onRoad), 1e-3f);
    for (int k = 1; k < 4; ++k)  // 2 m apart along the curve: a little less in a straight line
        EXPECT_NEAR(Engine::Math::Distance(ballsObject.GetChild(balls + k - 1).LocalPosition(),
                                           ballsObject.GetChild(balls + k).LocalPosition()),
                    2, 0.01f);
}

TEST_F(LevelEditing, ARefusedEditSaysWhyAndChangesNothing) {
    const std::string original = ReadFile(level);
    LevelDocument document(level);
    // Each case holds a whole edit as a function, so track operations and ball placement go
    // through the same checks.
    struct Case {
        const char* name;
        std::function<EditOutcome(LevelDocument&)> edit;
    };
    const Case cases[] = {
        {"delete anchor 99",
         [](LevelDocument& d) { return d.EditTrack("delete", [](Track& t) { t.DeleteSegment(99); }); }},
        {"split segment 40",
         [](LevelDocument& d) { return d.EditTrack("split", [](Track& t) { t.SplitSegment(Vector3(0), 40); }); }},
        {"move point -1",
         [](LevelDocument& d) { return d.EditTrack("move", [](Track& t) { t.MovePoint(-1, Vector3(0)); }); }},
        {"balls past the end", [](LevelDocument& d) { return d.PlaceBalls({.from = 5000}); }},
        {"balls spaced 0", [](LevelDocument& d) { return d.PlaceBalls({.spacing = 0}); }},
    };
    // The cases share one document on purpose: a refused edit that left something behind would
    // also fail the cases after it. A refusal must not add an undo step either.
    for (const Case& c : cases) {
        EditOutcome outcome = c.edit(document);
        EXPECT_FALSE(outcome.done) << c.name;
        EXPECT_NE(outcome.message.find("refused: "), std::string::npos) << outcome.message;
        EXPECT_EQ(document.Text(), original) << c.name;
        EXPECT_FALSE(document.CanUndo()) << c.name;
        EXPECT_FALSE(document.Modified()) << c.name;
    }
}

TEST_F(LevelEditing, UndoingEveryEditGivesBackTheFileByteForByteAndRedoDoesThemAgain) {
    const std::string original = ReadFile(level);
    LevelDocument document(level);
    document.EditTrack("auto control points", [](Track& t) { t.SetAutoSetControlPoints(true); });
    document.EditTrack("delete anchor 6", [](Track& t) { t.DeleteSegment(6); });
    // Three balls placed by one call make a single undo step, which is why four edits give exactly
    // four undos below.
    document.PlaceBalls({.from = 10, .count = 3});
    document.EditTrack("add segment", [](Track& t) { t.AddSegment(t[t.PointCount() - 1] + Vector3(0, 0, 10)); });
    const std::string edited = document.Text();
    EXPECT_EQ(document.UndoName(), "add segment");

    // Undo returns false once nothing is left, which ends the loop. Back at the loaded text the
    // document must count as unmodified again, although edits were made.
    int undone = 0;
    while (document.Undo()) ++undone;
    EXPECT_EQ(undone, 4);
    EXPECT_EQ(document.Text(), original);
    EXPECT_FALSE(document.Modified());
    while (document.Redo()) {}
    EXPECT_EQ(document.Text(), edited);
    // Leaves one step to redo, so that the CanRedo check after the next edit has something to
    // drop.
    document.Undo();
    document.EditTrack("toggle segment 0", [](Track& t) { t.ToggleSegmentStatus(0); });
    EXPECT_FALSE(document.CanRedo());  // a new edit drops what was undone
}

TEST_F(LevelEditing, SaveRefusesALevelWithProblemsAndNamesWhereTheyAre) {
    std::string text = ReadFile(level);
    // 14 is the length of the replaced text, quotes included. The new value adds no line break, so
    // line numbers stay as they were. Should the level no longer contain this text, replace throws
    // and the test fails.
    text.replace(text.find("\"radius\": 0.42"), 14, "\"radius\": \"big\"");  // the first ball's
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // document opens it.
    std::ofstream(level, std::ios::binary | std::ios::trunc) << text;
    LevelDocument document(level);
    // Makes the document modified, so the last check can show that a refused save keeps the edit
    // pending.
    document.EditTrack("toggle segment 0", [](Track& t) { t.ToggleSegmentStatus(0); });
    std::vector<Engine::Problem> problems = document.Save(registry, content);
    auto located =
        std::find_if(problems.begin(), problems.end(), [&](const Engine::Problem& p) { return document.Stops(p); });
    ASSERT_NE(located, problems.end());
    // Tied to the layout of level_03.json: lines added or removed above the first ball's radius
    // change this number.
    EXPECT_EQ(located->line, 63);
    EXPECT_NE(located->ToString().find("radius"), std::string::npos) << located->ToString();
    // Compared with the damaged text written above, not with the shipped level.
    EXPECT_EQ(ReadFile(level), text);  // nothing written
    EXPECT_TRUE(document.Modified());
}

// Files the editor meets that are not quite levels: a TrackInfo without its track opens with an
// empty one; values of other types than a level's are refused with the file's name, not thrown
// out of the editor.
TEST(LevelDocumentFiles, OddLevelsOpenOrAreRefusedWithTheirName) {
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("dunkdash-odd-level-" + std::to_string(::getpid()) + ".json");
    const std::string track = R"({"type": "TrackInfo"})";
    // The refused cases put a string where a position's numbers belong, and a string where the
    // list of components belongs.
    struct Case {
        std::string text;
        bool opens;
    } cases[] = {
        {R"({"root": {"name": "L", "components": [)" + track + "]}}", true},
        {R"({"root": {"name": "L", "transform": {"position": "up"}, "components": [)" + track + "]}}", false},
        {R"({"root": {"name": "L", "components": "TrackInfo"}})", false},
    };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        if (c.opens) {
            LevelDocument document(file);
            // An empty track means whatever a default-constructed Track holds, which need not be
            // zero points.
            EXPECT_EQ(document.LevelTrack().PointCount(), Track().PointCount()) << c.text;
        } else {
            // Caught by hand because the message is checked too. An exception of another type is
            // not caught here and fails the test.
            try {
                LevelDocument document(file);
                ADD_FAILURE() << "opened " << c.text;
            } catch (const LevelDocumentError& error) {
                EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
            }
        }
    }
    std::filesystem::remove(file);
}
