// --record and --replay through the executable: a run whose frames came at uneven times (as on a
// phone, with a hitch or two) is recorded and played again, and the replay tells the same story,
// signal for signal and frame for frame.
#include <map>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "GameRun.h"
#include "engine/core/Log.h"
#include "engine/services/Settings.h"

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
    return text + "end 2400\n";  // the closing line of a run that ended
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
        return withFocus ? text + "end 1200\n" : text;  // the old recording has no closing line either
    };
    std::ofstream(dir / "focus.txt") << recording(true);
    std::ofstream(dir / "old.txt") << recording(false);
    for (const char* run : {"first", "again", "old"}) std::filesystem::create_directories(dir / run);

    RunResult first = Play(dir / "first",
                           "--replay " + (dir / "focus.txt").string() + " --record " + (dir / "recorded.txt").string());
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

namespace {

// Every file under `dir` with its bytes: a store that was left alone compares equal.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path().lexically_relative(dir).string()] = ReadText(entry.path());
    return files;
}

// The outbox's events without their time and session: what a replay would send as played.
std::vector<std::string> Progression(const std::filesystem::path& dataDir) {
    std::vector<std::string> events;
    for (const nlohmann::json& e : Outbox(dataDir))
        events.push_back(e.value("status", "") + " " + e.value("progression01", ""));
    return events;
}

}  // namespace

// A player's store that has been played in: further on, sound and vibration off, two events waiting
// in the outbox. A replay run without --data-dir finds it where the game keeps it (HOME, XDG_DATA_HOME).
// The replay plays the recording's settings alone (the sound and haptics counts of the run) and
// leaves every store as it was: the player's is not touched, a used --data-dir is refused, an empty
// one becomes the replay's store, and the temporary store of a replay without one is gone at the end.
TEST(Replay, AReplayPlaysTheRecordedSettingsAloneAndLeavesEveryStoreAsItWas) {
    auto dir = Scratch("replaystore");
    std::filesystem::path recording = dir / "run.txt", temp = dir / "tmp", home = dir / "home";
    std::filesystem::path player = home / "share" / "Tarvex" / "DunkDash";
    for (const auto& folder : {dir / "recorded", dir / "empty", temp, player})
        std::filesystem::create_directories(folder);
    RunResult recorded =
        Play(dir / "recorded", "--autoplay --until-loads 3 --seconds 300 --record " + recording.string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_GE(recorded.Signals(kLevelWon).size(), 1u) << "a level won, sounds played";
    const std::string events = ReadText(dir / "recorded" / "events.jsonl");
    {
        Engine::Log log(false);
        Engine::Settings settings(log, player);
        for (auto [key, value] :
             {std::pair{"LevelIndex", 6}, {"LevelIndexPlayed", 7}, {"audioON", 0}, {"vibrationON", 0}})
            settings.Set(key, value);
    }
    std::ofstream(player / "analytics-outbox.jsonl")
        << "{\"category\":\"progression\",\"status\":\"Start\",\"progression01\":\"Level 007\"}\n";
    const auto before = Snapshot(player);
    const std::string env =
        fmt::format("env HOME={} XDG_DATA_HOME={} TMPDIR={} ", home.string(), (home / "share").string(), temp.string());
    const std::string replay = std::string("--headless --content ") + DD_SOURCE_DIR "/content --replay " +
                               recording.string() + " --events " + (dir / "replayed.jsonl").string();

    RunResult defaultStore = E2E::Run(replay, env);
    ASSERT_EQ(defaultStore.exitCode, 0) << defaultStore.output;
    EXPECT_EQ(ReadText(dir / "replayed.jsonl"), events) << "the recorded run, sound and haptics counts too";
    EXPECT_EQ(Snapshot(player), before) << "the player's progress, switches and outbox";
    EXPECT_TRUE(std::filesystem::is_empty(temp)) << "the replay's own store is removed at its end";

    std::filesystem::remove(dir / "replayed.jsonl");
    RunResult used = E2E::Run(replay + " --data-dir " + player.string(), env);
    EXPECT_EQ(used.exitCode, 2) << used.output;
    EXPECT_NE(used.output.find("--data-dir " + player.string() + " is not an empty folder"), std::string::npos)
        << used.output;
    EXPECT_EQ(used.output.find("ran "), std::string::npos) << "nothing is played";
    EXPECT_FALSE(std::filesystem::exists(dir / "replayed.jsonl"));
    EXPECT_EQ(Snapshot(player), before);

    RunResult empty = Play(dir / "empty", "--replay " + recording.string());
    ASSERT_EQ(empty.exitCode, 0) << empty.output;
    EXPECT_EQ(ReadText(dir / "empty" / "events.jsonl"), events);
    EXPECT_EQ(Progression(dir / "empty"), Progression(dir / "recorded")) << "kept in the folder given, sent by no one";
    EXPECT_TRUE(std::filesystem::is_empty(temp));
    std::filesystem::remove_all(dir);
}

// A run recorded with sound and vibration switched off replays with them off: the content reads the
// switches as it loads, so the recorded settings are in the replay's store before it does.
TEST(Replay, TheRecordedSwitchesAreReadAsTheContentLoads) {
    auto dir = Scratch("replayswitches");
    std::filesystem::path recording = dir / "run.txt";
    std::filesystem::create_directories(dir / "replayed");
    {
        Engine::Log log(false);
        Engine::Settings settings(log, dir / "recorded");
        settings.Set("audioON", 0);
        settings.Set("vibrationON", 0);
    }
    RunResult recorded =
        Play(dir / "recorded", "--autoplay --until-loads 2 --seconds 300 --record " + recording.string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_NE(ReadText(recording).find("setting audioON 0\nsetting vibrationON 0\n"), std::string::npos);
    RunResult replayed = Play(dir / "replayed", "--replay " + recording.string());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(ReadText(dir / "replayed" / "events.jsonl"), ReadText(dir / "recorded" / "events.jsonl"));
    std::vector<nlohmann::json> sounds;
    for (auto& e : replayed.events)
        if (e["kind"] == "devices" && e["id"] == "sounds") sounds.push_back(e);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["value"], 0) << "switched off";
    std::filesystem::remove_all(dir);
}
