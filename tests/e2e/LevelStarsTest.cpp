// The stars a won level earns, kept in the stored settings from one launch to the next: a run that
// misses the target keeps one, autoplay (every ball carried) earns three, and a worse run later
// keeps the best. A bad stored value is read as none, said in the log, and mended by the next win.
#include "GameRun.h"
#include "engine/core/Log.h"
#include "engine/services/Settings.h"

using namespace E2E;

namespace {

// Level 1 won with 9 of its 16 balls, 2 short of its target of 11: three taps of its own jump
// over balls that autoplay collects.
const std::string kShortOfTheTarget =
    "325f tap 50% 50%\n420f tap 50% 50%\n612f tap 50% 50%\n640f tap 50% 50%\n700f tap 50% 50%\n";

int Stored(const std::filesystem::path& dir, const char* key) {
    Engine::Log log(false);
    Engine::Settings settings(log, dir);
    return settings.Get(key, -100);
}

}  // namespace

TEST(LevelStars, AWonLevelKeepsItsBestRatingAcrossLaunches) {
    auto dir = Scratch("stars");
    RunResult missed = Play(dir, "--level 1 --input " + Script(dir, kShortOfTheTarget) + " --frames 1200");
    ASSERT_EQ(missed.exitCode, 0) << missed.output;
    ASSERT_EQ(missed.Signals(kLevelWon).size(), 1u) << "won at the hoop whatever was carried";
    EXPECT_TRUE(missed.Signals("breakBoard").empty()) << "short of the target: the board holds";
    EXPECT_EQ(Stored(dir, "LevelStars1"), 1);

    RunResult everyBall = Play(dir, "--level 1 --autoplay --until-loads 2 --seconds 60");
    ASSERT_EQ(everyBall.exitCode, 0) << everyBall.output;
    EXPECT_EQ(Stored(dir, "LevelStars1"), 3);

    RunResult again = Play(dir, "--level 1 --input " + Script(dir, kShortOfTheTarget) + " --frames 1200");
    ASSERT_EQ(again.Signals(kLevelWon).size(), 1u);
    EXPECT_EQ(Stored(dir, "LevelStars1"), 3) << "a worse run keeps the best";
    EXPECT_EQ(Stored(dir, "LevelStars2"), -100) << "a level never won has no rating";
}

TEST(LevelStars, ABadStoredRatingIsReportedAndMendedByTheNextWin) {
    auto dir = Scratch("stars-bad");
    {
        Engine::Log log(false);
        Engine::Settings(log, dir).Set("LevelStars1", 77);
    }
    RunResult run = Play(dir, "--level 1 --input " + Script(dir, kShortOfTheTarget) + " --frames 1200");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("LevelStars1 = 77"), std::string::npos) << run.output;
    EXPECT_EQ(Stored(dir, "LevelStars1"), 1);
}
