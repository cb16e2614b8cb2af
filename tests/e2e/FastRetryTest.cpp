// How long a player waits for control: the full camera introduction on a level's first start, a
// tap that skips it, and the retry of a lost level, which gets a short introduction so that from
// the tap on the lose screen to control is at most a second. Read from the run's --events.
#include "GameRun.h"

using namespace E2E;

namespace {

constexpr double kFps = 60;

// The frame of the first change of `id` to `value` at or after `from`, or -1.
long long FirstChange(const RunResult& run, const std::string& id, bool value, long long from = 0) {
    for (auto& e : run.events)
        if (e["kind"] == "variable" && e["id"] == id && e["value"] == value && e["frame"].get<long long>() >= from)
            return e["frame"].get<long long>();
    return -1;
}

std::vector<long long> Frames(const RunResult& run, const std::string& id) {
    std::vector<long long> out;
    for (auto& e : run.Signals(id)) out.push_back(e["frame"].get<long long>());
    return out;
}

}  // namespace

TEST(FastRetry, TheFirstStartKeepsTheFullIntroductionAndATapSkipsIt) {
    // The short introduction of a skip (IntroShortcut's shortIntroLength in the game scene).
    constexpr double kShort = 0.4;
    struct Case {
        const char* name;
        long long tap;  // frame, or -1 for none
    } cases[] = {{"untouched", -1}, {"tap on the first shot", 60}, {"tap while the shot moves", 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = Scratch(std::string("intro-") + std::to_string(&c - cases));
        std::string script = c.tap < 0 ? "# no taps\n" : std::to_string(c.tap) + "f tap 50% 50%\n";
        RunResult run = Play(dir, "--input " + Script(dir, script) + " --frames 300");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        long long start = run.FirstFrame("OnGameplayStart");
        long long over = run.FirstFrame("introAnimationOver");
        ASSERT_GE(start, 0);
        ASSERT_GT(over, start) << run.output;
        EXPECT_EQ(FirstChange(run, "inputEnable", true), over) << "control comes with the end of the introduction";
        double expected = c.tap < 0 ? 3.5 : (c.tap - start) / kFps + kShort;
        EXPECT_NEAR((over - start) / kFps, expected, 1.5 / kFps);
        EXPECT_EQ(run.Signals("introAnimationOver").size(), 1u) << "a skip releases the run once";
        EXPECT_TRUE(run.Signals("onJumpRequested").empty()) << "the tap that skips is not a jump";
    }
}

TEST(FastRetry, FromTheTapOnTheLoseScreenToControlIsAtMostOneSecond) {
    // Level 1 untouched: the runner meets the first bar without a ball and the lose screen shows.
    auto dir = Scratch("retry");
    RunResult lost = Play(dir, "--input " + Script(dir, "# no taps\n") + " --frames 600");
    ASSERT_EQ(lost.exitCode, 0) << lost.output;
    long long loseScreen = lost.FirstFrame("OnActivateLoseScreen");
    ASSERT_GT(loseScreen, 0) << "level 1 without a tap is lost";

    // Again, with a tap on the lose screen soon after it shows.
    long long tap = loseScreen + 20;
    auto again = Scratch("retry-again");
    RunResult retry = Play(again, "--input " + Script(again, std::to_string(tap) + "f tap 50% 50%\n") + " --frames " +
                                      std::to_string(tap + 400));
    ASSERT_EQ(retry.exitCode, 0) << retry.output;
    ASSERT_EQ(retry.FirstFrame("OnActivateLoseScreen"), loseScreen) << "the same run up to the tap";
    auto starts = Frames(retry, "OnGameplayStart");
    auto releases = Frames(retry, "introAnimationOver");
    ASSERT_GE(starts.size(), 2u) << "the tap retries the level";
    ASSERT_GE(releases.size(), 2u);
    EXPECT_EQ(retry.Signals(kReloadRequested).size(), 1u);
    EXPECT_GT(starts[1], tap);

    long long control = FirstChange(retry, "inputEnable", true, tap);
    ASSERT_GT(control, tap);
    EXPECT_LE((control - tap) / kFps, 1.0) << "tap at frame " << tap << ", control at frame " << control;
    EXPECT_EQ(control, releases[1]);
    EXPECT_LE((releases[1] - starts[1]) / kFps, 1.0) << "the retry's introduction is short";
    EXPECT_NEAR((releases[0] - starts[0]) / kFps, 3.5, 1.0 / kFps) << "the first start's is the full one";
}
