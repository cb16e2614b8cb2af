// Stored progress through the real executable when storage fails: a full disk or a read-only data
// folder keeps the player's level (and the file), and a stored level index that no level has
// recovers to a level that loads.
#include <filesystem>
#include <limits>

#include "GameRun.h"
#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "tests/support/FaultyFolder.h"

using namespace E2E;

namespace {

// The events of a run go outside the faulty folder, which may not take them.
RunResult PlayFrom(const std::filesystem::path& dataDir, const std::string& arguments) {
    auto elsewhere = Scratch("events");
    RunResult run = Play(dataDir, arguments, elsewhere / "events.jsonl");
    std::filesystem::remove_all(elsewhere);
    return run;
}

bool HasBrokenCopy(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find(".broken-") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(StoredProgressFaults, AFullDiskAtStartPlaysTheStoredLevelAndKeepsTheDatabase) {
    FaultyFolder dir;
    ASSERT_EQ(PlayFrom(dir.path(), "--level 4 --frames 2").exitCode, 0);
    dir.Fill();
    RunResult full = PlayFrom(dir.path(), "--frames 2");
    SCOPED_TRACE(dir.Kind());
    EXPECT_EQ(full.exitCode, 0) << full.output;
    EXPECT_EQ(full.Values(kLevelIndexSent), std::vector<int>{3}) << full.output;
    EXPECT_NE(full.output.find("the file is kept, 2 stored values read"), std::string::npos) << full.output;
    EXPECT_FALSE(HasBrokenCopy(dir.path())) << full.output;
    dir.Restore();
    EXPECT_EQ(PlayFrom(dir.path(), "--frames 2").Values(kLevelIndexSent), std::vector<int>{3});
}

TEST(StoredProgressFaults, AReadOnlyDataFolderPlaysTheStoredLevel) {
    FaultyFolder dir;
    ASSERT_EQ(PlayFrom(dir.path(), "--level 6 --frames 2").exitCode, 0);
    if (!dir.ReadOnly()) GTEST_SKIP() << "root without mounts: permission bits do not stop writes";
    RunResult run = PlayFrom(dir.path(), "--frames 2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Values(kLevelIndexSent), std::vector<int>{5}) << run.output;
    dir.Restore();
    EXPECT_FALSE(HasBrokenCopy(dir.path()));
}

TEST(StoredProgressFaults, AStoredIndexThatNoLevelHasRecoversToALevelThatLoads) {
    struct Case {
        int stored;
        int tutorialAvailable;  // -1: absent (the first pass)
        int loaded;
    } cases[] = {
        {-1, -1, 0}, {-5, -1, 0}, {std::numeric_limits<int>::min(), -1, 0}, {-1, 0, 2}, {-7, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto dir = Scratch("badindex");
        {
            Engine::Log log(false);
            Engine::Settings settings(log, dir);
            settings.Set("LevelIndex", c.stored);
            if (c.tutorialAvailable >= 0) settings.Set("TutorialAvailable", c.tutorialAvailable);
        }
        for (int launch = 0; launch < 2; ++launch) {  // the recovered index is what is stored
            RunResult run = Play(dir, "--frames 3");
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_EQ(run.Values(kLevelIndexSent), std::vector<int>{c.loaded}) << run.output;
            EXPECT_EQ(run.output.find("out of range"), std::string::npos) << run.output;
        }
        std::filesystem::remove_all(dir);
    }
}
