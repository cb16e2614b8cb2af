// The pause menu opened with the back key (or Escape) takes a press in the very next frame as well
// as any later one: the menu's buttons have found what they act on before the first touch reaches
// them, so a quick player gets the button's press and its click, and the log stays clean.
#include "GameRun.h"

using namespace E2E;

namespace {

struct FirstPress {
    const char* control;
    const char* at;      // as shares of the screen, where PauseMenuTest has them
    const char* signal;  // raised by the click
};

const FirstPress kPresses[] = {
    {"resume", "50% 38%", "isOpen"},
    {"restart", "50% 27%", "pauseReload"},
    {"sound switch", "34% 56%", "audioStatus"},
    {"vibration switch", "66% 56%", "vibrationStatus"},
};

bool Reached(const RunResult& run, const std::string& id, long long after) {
    for (auto& e : run.events)
        if (e["id"] == id && e.value("frame", -1LL) > after) return true;
    return false;
}

}  // namespace

TEST(PauseMenuFirstPress, AButtonPressedInTheFrameAfterTheBackKeyOpenedTheMenuWorksWithoutAnError) {
    for (const FirstPress& press : kPresses) {
        SCOPED_TRACE(press.control);
        auto dir = Scratch("first-press");
        std::string taps = Script(dir, std::string("300f key AC_Back\n301f tap ") + press.at + "\n");
        RunResult run = Play(dir, "--level 2 --input " + taps + " --frames 420");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_TRUE(Reached(run, "isOpen", 299)) << "the back key opens the menu\n" << run.output;
        EXPECT_TRUE(Reached(run, press.signal, 300)) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        std::filesystem::remove_all(dir);
    }
}
