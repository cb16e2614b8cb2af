// How a run without a window ends: its --seconds are the clock's, so a run left paused still ends,
// and SIGTERM (a CI job's timeout, a developer's kill) ends it as a normal end, also while the
// game is still loading.
#include <csignal>

#include "GameInProcess.h"
#include "GameRun.h"
#include "engine/core/World.h"

using namespace E2E;

TEST(RunEnd, APausedHeadlessRunEndsAtItsSeconds) {
    auto dir = Scratch("paused-end");
    std::string keys = Script(dir, "300f key Escape\n");  // the pause menu opens and stays open
    RunResult run = Play(dir, "--level 1 --input " + keys + " --seconds 10");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ran 600 frames"), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}

TEST(RunEnd, SigtermEndsAHeadlessRunAsANormalEnd) {
    auto dir = Scratch("sigterm-end");
    // Without the stop, the run would go on for a day of game time. The TERM comes once the first
    // level has been played (a line of its own; at most a minute's wait), not after a fixed time,
    // which a slow machine or an emulator may spend loading; -k kills the run 5 s after the TERM.
    const std::string termAfterTheFirstLevel =
        "bash -c 'out=$(mktemp); timeout --preserve-status -k 5 100 \"$@\" >\"$out\" 2>&1 & pid=$!; "
        "for i in $(seq 600); do grep -q \"^level \" \"$out\" && break; sleep 0.1; done; "
        "kill -TERM $pid; wait $pid; code=$?; cat \"$out\"; rm -f \"$out\"; exit $code' _ ";
    RunResult run = E2E::Run(
        "--headless --autoplay --seconds 100000 --content " DD_SOURCE_DIR "/content --data-dir " + dir.string(),
        termAfterTheFirstLevel);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ran "), std::string::npos) << run.output;
    EXPECT_FALSE(Outbox(dir).empty()) << "the outbox is written at the end";
    std::filesystem::remove_all(dir);
}

// A TERM that comes after the game's services (SDL's audio among them) have started but before the
// first frame, as on a slow machine or under an emulator, still ends the run, at once.
TEST(RunEnd, SigtermWhileTheGameLoadsEndsTheRunBeforeItsFirstFrame) {
    E2E::GameInProcess game(E2E::HeadlessAt(1, 600), "sigterm-loading");
    long long frames = 0;
    game.shell.beforeFrame = [&frames] { ++frames; };
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(game.shell.Run(), 0);
    EXPECT_EQ(frames, 0);
}
