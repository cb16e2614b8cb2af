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

// A window run that the player left (another app, a call) paused itself; its recording keeps the
// focus changes, and the replay pauses where the run did. A recording from before focus was
// recorded still reads, with the focus kept throughout.
TEST(Replay, FocusLostAndRegainedIsRecordedAndPausesTheReplayWhereTheRunPaused) {
    auto dir = Scratch("replayfocus");
    auto recording = [](bool withFocus) {
        std::string text = "# dunkdash run recording\nseed 5\nscreen 540 960\nsetting LevelIndex 2\n";
        for (int frame = 1; frame <= 1200; ++frame) {
            text += "frame 0.016666666666666666";
            if (withFocus && frame == 300) text += " focus 0";  // after the introduction, while running
            if (withFocus && frame == 330) text += " focus 1";  // back: the menu stays open
            text += "\n";
        }
        return text;
    };
    std::ofstream(dir / "focus.txt") << recording(true);
    std::ofstream(dir / "old.txt") << recording(false);
    for (const char* run : {"first", "again", "old"}) std::filesystem::create_directories(dir / run);

    RunResult first =
        Play(dir / "first", "--replay " + (dir / "focus.txt").string() + " --record " + (dir / "recorded.txt").string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::vector<nlohmann::json> opened;
    for (auto& e : first.events)
        if (e["kind"] == "variable" && e["id"] == "isOpen") opened.push_back(e);
    ASSERT_EQ(opened.size(), 1u) << "the menu opens once, and coming back leaves it open";
    EXPECT_EQ(opened[0]["value"], true);
    EXPECT_EQ(opened[0]["frame"], 299) << "between frames 299 and 300, where the window reported it";
    EXPECT_EQ(first.Signals(kLevelWon).size() + first.Signals(kLevelFailed).size(), 0u) << "paused from there on";
    EXPECT_EQ(ReadText(dir / "recorded.txt"), ReadText(dir / "focus.txt")) << "the recorder writes the focus back";

    RunResult again = Play(dir / "again", "--replay " + (dir / "recorded.txt").string());
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(ReadText(dir / "again" / "events.jsonl"), ReadText(dir / "first" / "events.jsonl"));

    RunResult old = Play(dir / "old", "--replay " + (dir / "old.txt").string());
    ASSERT_EQ(old.exitCode, 0) << old.output;
    EXPECT_EQ(old.Signals(kLevelFailed).size(), 1u) << "unpaused, the runner that never jumps loses";
    std::filesystem::remove_all(dir);
}

TEST(Replay, ABrokenRecordingIsRefusedWithItsLine) {
    auto dir = Scratch("badreplay");
    std::ofstream(dir / "bad.txt") << "# dunkdash run recording\nseed 1\nframe 0.016 tap 0 1 2\n";
    RunResult run = Play(dir, "--replay " + (dir / "bad.txt").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("bad.txt:3: expected down, move, up or cancel and a finger, a key or a focus, got 'tap'"),
              std::string::npos)
        << run.output;
    std::filesystem::remove_all(dir);
}
