// --record and --replay through the executable: a run whose frames came at uneven times (as on a
// phone, with a hitch or two) is recorded and played again, and the replay tells the same story,
// signal for signal and frame for frame.
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "GameRun.h"

using namespace E2E;

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A player's recording as a phone would write it: frames of 11 to 40 ms and a half-second hitch
// now and then, and a finger that taps every 0.3 to 2 s, on level 3 from a fresh start.
std::string PhoneRecording(bool evenFrames) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> pick(0, 4);
    std::uniform_real_distribution<double> pause(0.3, 2.0);
    const double frameTimes[] = {1.0 / 60, 1.0 / 30, 0.011, 0.026, 0.04};
    std::string text = "# dunkdash run recording\nseed 777\nscreen 540 960\nsetting LevelIndex 2\n";
    bool down = false;
    double time = 0, nextTap = 4;
    for (int frame = 1; frame <= 2400; ++frame) {
        double seconds = frame % 300 == 0 ? 0.5 : frameTimes[pick(random)];
        if (evenFrames) seconds = 1.0 / 60;
        time += seconds;
        text += fmt::format("frame {}", seconds);
        if (down) {
            text += " up 0 270 480";
            down = false;
        } else if (time >= nextTap) {
            text += " down 0 270 480";
            down = true;
            nextTap = time + pause(random);
        }
        text += "\n";
    }
    return text;
}

}  // namespace

TEST(Replay, ARecordedRunWithUnevenFrameTimesReplaysToTheSameEventLog) {
    auto dir = Scratch("replay");
    std::ofstream(dir / "phone.txt") << PhoneRecording(false);
    std::filesystem::create_directories(dir / "first");
    std::filesystem::create_directories(dir / "again");

    RunResult first = Play(dir / "first",
                           "--replay " + (dir / "phone.txt").string() + " --record " + (dir / "recorded.txt").string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    RunResult again = Play(dir / "again", "--replay " + (dir / "recorded.txt").string());
    ASSERT_EQ(again.exitCode, 0) << again.output;

    // Something happened worth replaying: jumps, a level played to its end, the next one started.
    EXPECT_GE(first.Signals("onJumpRequested").size(), 10u);
    EXPECT_GE(first.Signals(kLevelWon).size() + first.Signals(kLevelFailed).size(), 1u) << first.output;
    EXPECT_EQ(first.Values(kLevelIndexSent).front(), 2) << "the recorded progress";
    EXPECT_EQ(ReadText(dir / "first" / "events.jsonl"), ReadText(dir / "again" / "events.jsonl"));
    EXPECT_EQ(ReadText(dir / "recorded.txt"), ReadText(dir / "phone.txt")) << "recording a replay gives it back";

    // The frame times are part of the run: the same taps at an even 60 a second tell another story.
    std::ofstream(dir / "even.txt") << PhoneRecording(true);
    std::filesystem::create_directories(dir / "even");
    RunResult even = Play(dir / "even", "--replay " + (dir / "even.txt").string());
    ASSERT_EQ(even.exitCode, 0) << even.output;
    EXPECT_NE(ReadText(dir / "even" / "events.jsonl"), ReadText(dir / "first" / "events.jsonl"));
    std::filesystem::remove_all(dir);
}

TEST(Replay, ABrokenRecordingIsRefusedWithItsLine) {
    auto dir = Scratch("badreplay");
    std::ofstream(dir / "bad.txt") << "# dunkdash run recording\nseed 1\nframe 0.016 tap 0 1 2\n";
    RunResult run = Play(dir, "--replay " + (dir / "bad.txt").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("bad.txt:3: expected down, move, up or cancel and a finger, or a key, got 'tap'"),
              std::string::npos)
        << run.output;
    std::filesystem::remove_all(dir);
}
