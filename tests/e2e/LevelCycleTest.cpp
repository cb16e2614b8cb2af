// The whole game, run by its executable: every level can be won, a run without input fails and
// reloads, wins move on, progress survives a restart, the list wraps past the tutorials, and the
// analytics outbox sees it all.
#include "GameRun.h"

using namespace E2E;

namespace {

constexpr int kLevels = 10;
// A limit on game time, far above any level's length, so that a stuck run still ends.
const std::string kLimit = " --seconds 240";

class EveryLevel : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(EveryLevel, IsWonByAutoplayFirstTry) {
    int level = GetParam();
    auto dir = Scratch("level" + std::to_string(level));
    RunResult run = Play(dir, "--autoplay --level " + std::to_string(level) + " --until-loads 2" + kLimit);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Signals(kLevelFailed).size(), 0u) << run.output;
    ASSERT_EQ(run.Signals(kLevelWon).size(), 1u) << run.output;
    ASSERT_GE(run.Values(kLevelIndexSent).size(), 1u);
    EXPECT_EQ(run.Values(kLevelIndexSent).front(), level - 1);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, kLevels + 1));

TEST(LevelCycle, ARunWithoutInputFailsAtTheFirstHazardAndTheLevelIsLoadedAgain) {
    auto dir = Scratch("noinput");
    // Nothing is tapped during the run; later taps only dismiss the lose screen.
    std::string taps = Script(dir, "40s tap 50% 50%\n44s tap 50% 50%\n48s tap 50% 50%\n");
    RunResult run = Play(dir, "--level 3 --input " + taps + " --until-loads 2" + kLimit);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Signals(kLevelWon).size(), 0u);
    ASSERT_EQ(run.Signals(kLevelFailed).size(), 1u) << run.output;
    EXPECT_EQ(run.Signals(kReloadRequested).size(), 1u);
    EXPECT_EQ(run.Values(kLevelIndexSent), (std::vector<int>{2, 2}));
    auto outbox = Outbox(dir);  // the run stops as the level comes back, before its new start
    ASSERT_EQ(outbox.size(), 2u);
    EXPECT_EQ(outbox[0]["status"], "Start");
    EXPECT_EQ(outbox[1]["status"], "Fail");
    EXPECT_EQ(outbox[0]["progression01"], "Level 003");
    EXPECT_EQ(outbox[1]["progression01"], "Level 003");
    std::filesystem::remove_all(dir);
}

TEST(LevelCycle, AfterAWinDismissingTheEndPanelLoadsTheNextLevelAndProgressSurvivesARestart) {
    auto dir = Scratch("resume");
    RunResult first = Play(dir, "--autoplay --until-loads 2" + kLimit);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.Signals(kNextRequested).size(), 1u);
    EXPECT_EQ(first.Values(kLevelIndexSent), (std::vector<int>{0, 1}));
    auto outbox = Outbox(dir);
    ASSERT_EQ(outbox.size(), 2u);
    EXPECT_EQ(outbox[0]["status"], "Start");
    EXPECT_EQ(outbox[1]["status"], "Complete");
    EXPECT_EQ(outbox[1]["progression01"], "Level 001");

    RunResult again = Play(dir, "--until-loads 1" + kLimit);  // quit and start again
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.Values(kLevelIndexSent), std::vector<int>{1});
    std::filesystem::remove_all(dir);
}

// Autoplay keeps the character it found: the next level's character must take over from it.
TEST(LevelCycle, AutoplayPlaysTheNextLevelsCharacterAfterAWin) {
    auto dir = Scratch("autoplay-next");
    RunResult run = Play(dir, "--autoplay --level 3 --until-loads 3" + kLimit);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Values(kLevelIndexSent), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(run.Signals(kLevelWon).size(), 2u) << run.output;
    EXPECT_EQ(run.Signals(kLevelFailed).size(), 0u) << run.output;
    std::filesystem::remove_all(dir);
}

TEST(LevelCycle, AfterTheLastLevelTheListStartsAgainWithoutTheTutorialLevels) {
    auto dir = Scratch("wrap");
    RunResult run = Play(dir, "--autoplay --level " + std::to_string(kLevels) + " --until-loads 2" + kLimit);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Values(kLevelIndexSent), (std::vector<int>{kLevels - 1, 2}));
    std::filesystem::remove_all(dir);
}
