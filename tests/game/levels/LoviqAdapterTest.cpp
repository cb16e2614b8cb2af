/*
 * Checks how the adapter turns a level number into text, and how its start, fail and complete
 * calls become lines in the analytics outbox file. The fixture joins a quiet world, an Analytics
 * system writing to a fresh directory, and an adapter pointed at a shared level value. The event
 * tests drive the adapter and read the lines back through Outbox.
 */
#include <fstream>

#include "LevelFixture.h"
#include "game/levels/LoviqAdapter.h"
#include "tests/support/TestWorld.h"

using namespace LevelTest;
using Tarvex::LoviqAdapter;

// The sign does not count towards the three digits: -5 gives "-005", where a plain width of three
// would give "-05". Longer numbers are not cut.
TEST(LevelString, PadsToThreeDigitsAfterTheSign) {
    struct Case {
        int level;
        const char* text;
    } cases[] = {{0, "Level 000"},     {7, "Level 007"},     {42, "Level 042"},  {999, "Level 999"},
                 {1000, "Level 1000"}, {1234, "Level 1234"}, {-5, "Level -005"}, {-1234, "Level -1234"}};
    for (const Case& c : cases) EXPECT_EQ(LoviqAdapter::FormatLevel(c.level), c.text) << c.level;
}

namespace {

struct Reports : ::testing::Test {
    std::filesystem::path dir = FreshDirectory("analytics");
    World world{TestSupport::QuietWorld()};
    SharedInt level;
    Analytics& analytics = world.AddSystem<Analytics>(world.log(), dir);
    LoviqAdapter& adapter = world.CreateObject("Progression").AddComponent<LoviqAdapter>();

    void SetUp() override { Set(adapter, "CurrentLevel", AssetRef<SharedInt>(&level)); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::vector<std::string> Outbox() {
        // Flushing comes first, so that events still held back are in the file before it is read.
        analytics.Flush();
        std::vector<std::string> lines;
        std::ifstream in(analytics.Outbox());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

}  // namespace

TEST_F(Reports, StartFailStartSendThreeEventsWithTheLevelString) {
    analytics.Initialize();
    level.SetValue(7);
    adapter.Loviq_LevelStart();
    adapter.Loviq_LevelFail();
    adapter.Loviq_LevelStart();
    // The level changes between calls, so the last line shows that the adapter reads it at each
    // call.
    level.SetValue(8);
    adapter.Loviq_LevelComplete();
    std::vector<std::string> lines = Outbox();
    ASSERT_EQ(lines.size(), 4u);
    const char* statuses[] = {"\"Start\"", "\"Fail\"", "\"Start\"", "\"Complete\""};
    const char* levels[] = {"Level 007", "Level 007", "Level 007", "Level 008"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(lines[i].find(statuses[i]), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(levels[i]), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("\"score\":0"), std::string::npos) << lines[i];
    }
}

TEST_F(Reports, WithoutAnInstanceNothingIsSentAndTheLevelIsNotRead) {
    Set(adapter, "CurrentLevel", AssetRef<SharedInt>());  // reading it would throw
    EXPECT_NO_THROW(adapter.Loviq_LevelStart());
    EXPECT_NO_THROW(adapter.Loviq_LevelComplete());
    analytics.Initialize();
    analytics.Shutdown();
    EXPECT_NO_THROW(adapter.Loviq_LevelFail());
    // A missing outbox file counts as empty.
    EXPECT_FALSE(std::filesystem::exists(analytics.Outbox()) && !Outbox().empty());
}
