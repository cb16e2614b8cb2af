// Every level change happens behind a cover: after a win, after a loss, and when the pause menu
// restarts the level (that one is in PauseMenuTest). The swap is asked for in the frame the cover
// is complete, never before.
#include "GameRun.h"

using namespace E2E;

namespace {

const std::string kLimit = " --seconds 240";

// The frames of the level requests after the first (the launch, which the launch fade covers).
std::vector<long long> LaterRequests(const RunResult& run) {
    std::vector<long long> frames;
    for (auto& e : run.Signals(kLevelIndexSent)) frames.push_back(e["frame"].get<long long>());
    if (!frames.empty()) frames.erase(frames.begin());
    return frames;
}

std::vector<long long> Frames(const RunResult& run, const std::string& id) {
    std::vector<long long> frames;
    for (auto& e : run.Signals(id)) frames.push_back(e["frame"].get<long long>());
    return frames;
}

}  // namespace

TEST(Transitions, TheNextLevelIsRequestedOnlyOnceTheCoverIsComplete) {
    auto dir = Scratch("covered-wins");
    RunResult run = Play(dir, "--autoplay --until-loads 3" + kLimit);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.Signals(kLevelWon).size(), 2u) << run.output;
    std::vector<long long> covered = Frames(run, "onLevelCovered");
    EXPECT_EQ(covered.size(), 2u);
    EXPECT_EQ(LaterRequests(run), covered);
    std::filesystem::remove_all(dir);
}

TEST(Transitions, ARetryAfterALossIsCoveredToo) {
    auto dir = Scratch("covered-retry");
    std::string taps = Script(dir, "40s tap 50% 50%\n44s tap 50% 50%\n48s tap 50% 50%\n");
    RunResult run = Play(dir, "--level 3 --input " + taps + " --until-loads 2" + kLimit);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.Signals(kLevelFailed).size(), 1u);
    std::vector<long long> covered = Frames(run, "onLevelCovered");
    ASSERT_EQ(covered.size(), 1u);
    EXPECT_EQ(LaterRequests(run), covered);
    EXPECT_EQ(Frames(run, kReloadRequested), covered);
    std::filesystem::remove_all(dir);
}
