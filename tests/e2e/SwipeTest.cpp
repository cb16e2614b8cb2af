// The game scene's swipe detector (judging each gesture when the finger lifts) on the real
// executable: scripted drags reach the event log as onSwipe with their four directions, and a
// tap is no swipe.
#include "GameRun.h"

using namespace E2E;

TEST(Swipes, ScriptedDragsRaiseTheirDirectionsAndATapRaisesNothing) {
    auto dir = Scratch("swipes");
    std::string script = Script(dir,
                                "1s drag 50% 30% 50% 60% 0.2s\n"  // up
                                "2s drag 50% 60% 50% 30% 0.2s\n"  // down
                                "3s drag 30% 50% 70% 50% 0.2s\n"  // right
                                "4s drag 70% 50% 30% 50% 0.2s\n"  // left
                                "5s tap 50% 50%\n");
    RunResult run = Play(dir, "--level 3 --input " + script + " --seconds 6");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto swipes = run.Signals("onSwipe");
    ASSERT_EQ(swipes.size(), 4u) << run.output;
    const std::vector<float> expected[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(swipes[i]["value"].get<std::vector<float>>(), expected[i]) << i;
    std::filesystem::remove_all(dir);
}
