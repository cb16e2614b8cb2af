// The pause menu as a player uses it, in the real executable: the HUD button and the platform's
// back key open and close it, the game stands still while it is open, the sound and haptics
// switches persist across launches and silence the game, and restarting from it reloads the level.
#include "GameRun.h"

using namespace E2E;

namespace {

// Where the menu's controls are, as shares of the screen (the canvas scales with it).
const std::string kPauseButton = "89% 94%";
const std::string kSoundSwitch = "34% 56%";
const std::string kVibrationSwitch = "66% 56%";
const std::string kResume = "50% 38%";
const std::string kRestart = "50% 27%";

const std::string kLimit = " --seconds 240";

// The last value written to a shared variable during the run.
nlohmann::json Last(const RunResult& run, const std::string& id) {
    nlohmann::json last;
    for (auto& e : run.events)
        if (e["kind"] == "variable" && e["id"] == id) last = e["value"];
    return last;
}

long long DeviceTotal(const RunResult& run, const std::string& what) {
    for (auto& e : run.events)
        if (e["kind"] == "devices" && e["id"] == what) return e["value"].get<long long>();
    return -1;
}

std::vector<nlohmann::json> Changes(const RunResult& run, const std::string& id) {
    std::vector<nlohmann::json> out;
    for (auto& e : run.events)
        if (e["kind"] == "variable" && e["id"] == id) out.push_back(e);
    return out;
}

}  // namespace

TEST(PauseMenu, SwitchesTurnedOffStayOffAfterARestartAndSilenceTheGameUntilTurnedOnAgain) {
    auto dir = Scratch("settings");
    // Open with the HUD button, switch both off, close with Escape, quit.
    std::string off = Script(dir, "300f tap " + kPauseButton + "\n330f tap " + kSoundSwitch + "\n360f tap " +
                                      kVibrationSwitch + "\n390f key Escape\n");
    RunResult first = Play(dir, "--input " + off + " --frames 450");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto open = Changes(first, "isOpen");
    ASSERT_EQ(open.size(), 2u) << first.output;
    EXPECT_EQ(open[0]["value"], true);
    EXPECT_EQ(open[1]["value"], false);
    EXPECT_EQ(open[1]["frame"], 390) << "Escape closes the menu in the frame it is pressed";
    EXPECT_EQ(open[1]["time"], open[0]["time"]) << "game time stands still while the menu is open";
    EXPECT_EQ(Last(first, "audioStatus"), false);
    EXPECT_EQ(Last(first, "vibrationStatus"), false);
    EXPECT_TRUE(first.Signals("onJumpRequested").empty()) << "a tap on the pause button is not a jump";

    // A new launch on the same data: both start off, and a whole level makes no sound and no haptic.
    RunResult silent = Play(dir, "--autoplay --until-loads 2" + kLimit);
    ASSERT_EQ(silent.exitCode, 0) << silent.output;
    ASSERT_EQ(silent.Signals(kLevelWon).size(), 1u) << silent.output;
    EXPECT_EQ(DeviceTotal(silent, "sounds"), 0);
    EXPECT_EQ(DeviceTotal(silent, "haptics"), 0);
    EXPECT_EQ(silent.output.find("Vibration "), std::string::npos) << silent.output;

    // The back key opens the menu (not before the pause button shows, once the camera's
    // introduction is over); both switches on again; Resume closes it.
    std::string on = Script(dir, "60f key AC_Back\n300f key AC_Back\n330f tap " + kSoundSwitch + "\n360f tap " +
                                     kVibrationSwitch + "\n390f tap " + kResume + "\n");
    RunResult again = Play(dir, "--input " + on + " --frames 450");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(Last(again, "audioStatus"), true);
    EXPECT_EQ(Last(again, "vibrationStatus"), true);
    auto reopened = Changes(again, "isOpen");
    ASSERT_EQ(reopened.size(), 2u) << again.output;
    EXPECT_EQ(reopened[0]["frame"], 300) << "the back key at 60f, during the introduction, does nothing";
    EXPECT_EQ(reopened[1]["value"], false);

    RunResult loud = Play(dir, "--autoplay --until-loads 2" + kLimit);
    ASSERT_EQ(loud.exitCode, 0) << loud.output;
    EXPECT_GT(DeviceTotal(loud, "sounds"), 0);
    EXPECT_GT(DeviceTotal(loud, "haptics"), 0);
    std::filesystem::remove_all(dir);
}

TEST(PauseMenu, RestartCoversTheScreenReloadsTheLevelAndResumes) {
    auto dir = Scratch("restart");
    // The tap at 480f falls in the restarted level's introduction: like a fresh start's, it jumps not.
    std::string taps = Script(dir, "300f tap " + kPauseButton + "\n330f tap " + kRestart + "\n480f tap 50% 40%\n");
    RunResult run = Play(dir, "--input " + taps + " --frames 600");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Values(kLevelIndexSent), (std::vector<int>{0, 0}));
    ASSERT_EQ(run.Signals("onReloadCovered").size(), 1u);
    EXPECT_GT(run.FirstFrame("onReloadCovered"), run.FirstFrame("pauseReload")) << "the level swaps behind the fade";
    EXPECT_EQ(Last(run, "isOpen"), false);
    EXPECT_EQ(run.Signals(kReloadRequested).size(), 1u);
    EXPECT_TRUE(run.Signals("onJumpRequested").empty()) << "no jump during the restarted level's introduction";
    std::filesystem::remove_all(dir);
}

TEST(PauseMenu, NoTapCountsFromTheRestartUntilTheRestartedLevelsIntroductionIsOver) {
    auto dir = Scratch("restart-taps");
    // An impatient player: after pressing Restart, a tap in every frame, through the iris, the
    // level swap and the new introduction, past its end.
    std::string taps = "300f tap " + kPauseButton + "\n330f tap " + kRestart + "\n";
    for (int frame = 331; frame <= 620; ++frame) taps += std::to_string(frame) + "f tap 50% 60%\n";
    RunResult run = Play(dir, "--input " + Script(dir, taps) + " --frames 640");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.Signals(kReloadRequested).size(), 1u) << run.output;
    auto introOver = run.Signals("introAnimationOver");
    ASSERT_EQ(introOver.size(), 2u) << "the first level's introduction, then the restarted one's";
    long long restartedIntroOver = introOver[1]["frame"].get<long long>();
    ASSERT_LT(restartedIntroOver, 620) << "the taps go on past the restarted introduction";
    auto jumps = run.Signals("onJumpRequested");
    ASSERT_FALSE(jumps.empty()) << "once the introduction is over, taps jump again";
    EXPECT_GE(jumps.front()["frame"].get<long long>(), restartedIntroOver)
        << "a tap counted before the restarted level's introduction ended";
    std::filesystem::remove_all(dir);
}

TEST(PauseMenu, ResumeGivesNoInputBackToALevelDecidedInTheFrameThePauseButtonWasReleased) {
    // The pause button's release lands in the very frame the runner hits a bar, drops into a gap
    // or reaches the win: the menu opens over a decided level. After Resume the taps must not jump.
    struct Case {
        const char* name;
        int level;
        std::string taps;
        const char* outcome;
        int frames;
    } cases[] = {
        {"bar hit", 1, "362f tap " + kPauseButton + "\n420f tap " + kResume + "\n440f tap 50% 30%\n470f tap 50% 30%\n",
         kLevelFailed, 720},
        {"gap", 3, "386f tap " + kPauseButton + "\n450f tap " + kResume + "\n470f tap 50% 30%\n500f tap 50% 30%\n",
         kLevelFailed, 840},
        {"win", 1,
         "325f tap 50% 30%\n612f tap 50% 30%\n1073f tap " + kPauseButton + "\n1150f tap " + kResume +
             "\n1200f tap 50% 30%\n1230f tap 50% 30%\n",
         kLevelWon, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = Scratch("decided-frame");
        RunResult run = Play(dir, "--level " + std::to_string(c.level) + " --input " + Script(dir, c.taps) +
                                      " --frames " + std::to_string(c.frames));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        long long decided = run.FirstFrame(c.outcome);
        auto open = Changes(run, "isOpen");
        ASSERT_EQ(open.size(), 2u) << "the menu opens and Resume closes it";
        ASSERT_EQ(open[0]["frame"].get<long long>(), decided) << "the press lands in the deciding frame";
        long long resumed = open[1]["frame"].get<long long>();
        for (auto& e : Changes(run, "inputEnable")) {
            bool afterResume = e["frame"].get<long long>() >= resumed;
            EXPECT_FALSE(afterResume && e["value"] == true) << "input switched on at " << e["frame"];
        }
        for (auto& jump : run.Signals("onJumpRequested"))
            EXPECT_LT(jump["frame"].get<long long>(), decided) << "a jump after the level was decided";
        std::filesystem::remove_all(dir);
    }
}
