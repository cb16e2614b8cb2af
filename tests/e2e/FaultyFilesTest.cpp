// What the run writes and reads when the files are not what it hopes: a disk with no room for its
// events, recording or picture; a script or content file that never ends; a recording cut off while
// it was written.
#include <fstream>
#include <sstream>

#include "GameRun.h"

using namespace E2E;

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Has(const RunResult& run, const std::string& text) { return run.output.find(text) != std::string::npos; }

}  // namespace

// /dev/full takes the open and fails every write: the run says which file is incomplete and fails.
TEST(FaultyFiles, AnOutputThatCannotBeWrittenFailsTheRunWithItsName) {
    const std::string content = std::string(" --content ") + DD_SOURCE_DIR "/content";
    struct Case {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--headless --frames 30 --events /dev/full", "cannot write the events file '/dev/full': No space left"},
        {"--headless --frames 30 --record /dev/full", "cannot write the recording '/dev/full': No space left"},
        {"--offscreen --frames 2 --screenshot /dev/full --at-frame 1", "cannot write /dev/full: No space left"},
        {"edit " DD_SOURCE_DIR "/content/levels/level_01.json --offscreen --frames 2 --screenshot /dev/full",
         "dunkdash edit: cannot write /dev/full: No space left"},
    };
    for (const Case& c : cases) {
        auto dir = Scratch("fullout");
        RunResult run = E2E::Run(std::string(c.arguments) + content + " --data-dir " + dir.string());
        if (std::string(c.arguments).find("offscreen") != std::string::npos && Has(run, "offscreen rendering is not"))
            continue;  // no offscreen video driver here
        EXPECT_EQ(run.exitCode, 1) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(Has(run, c.message)) << c.arguments << "\n" << run.output;
        std::filesystem::remove_all(dir);
    }
}

// An endless file is read up to the reader's limit and refused with its place, not read until the
// memory runs out.
TEST(FaultyFiles, AnEndlessInputIsRefusedAtItsSizeLimit) {
    auto dir = Scratch("endless");
    RunResult validate = E2E::Run("validate /dev/zero", "timeout 120 ");
    EXPECT_EQ(validate.exitCode, 1) << validate.output;
    EXPECT_TRUE(Has(validate, "/dev/zero")) << validate.output;
    RunResult script = Play(dir, "--frames 5 --input /dev/zero");
    EXPECT_EQ(script.exitCode, 2) << script.output;
    EXPECT_TRUE(Has(script, "/dev/zero:0: larger than the 1 MiB limit")) << script.output;
    RunResult replay = E2E::Run("--replay /dev/zero --data-dir " + (dir / "replay").string(), "timeout 120 ");
    EXPECT_EQ(replay.exitCode, 2) << replay.output;
    EXPECT_TRUE(Has(replay, "/dev/zero: the recording is larger than the 64 MiB limit")) << replay.output;
    std::filesystem::remove_all(dir);
}

// A run that ends closes its recording with the frame count; one cut off in the middle of a line
// still plays, up to its last whole frame, and the replay says so.
TEST(FaultyFiles, ARecordingSaysWhereItEndsAndACutOffOneSaysHowFarItGoes) {
    auto dir = Scratch("torn");
    for (const char* run : {"record", "whole", "torn", "miscounted"}) std::filesystem::create_directories(dir / run);
    std::filesystem::path recording = dir / "run.rec";
    RunResult recorded = Play(dir / "record", "--autoplay --frames 120 --record " + recording.string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    std::string text = ReadText(recording);
    ASSERT_TRUE(text.ends_with("\nend 120\n")) << text.substr(text.size() > 80 ? text.size() - 80 : 0);

    RunResult whole = Play(dir / "whole", "--replay " + recording.string());
    EXPECT_EQ(whole.exitCode, 0) << whole.output;
    EXPECT_FALSE(Has(whole, "warning")) << whole.output;
    EXPECT_TRUE(Has(whole, "ran 120 frames")) << whole.output;

    // Cut in the middle of frame 101's line, as a full disk leaves it.
    size_t frame101 = 0;
    for (int n = 0; n < 101; ++n) frame101 = text.find("\nframe ", frame101 + 1);
    std::ofstream(recording, std::ios::binary | std::ios::trunc) << text.substr(0, frame101 + 9);
    RunResult torn = Play(dir / "torn", "--replay " + recording.string());
    EXPECT_EQ(torn.exitCode, 0) << torn.output;
    EXPECT_TRUE(Has(torn, "run.rec: the recording has no closing 'end' line: it was cut off after frame 100"))
        << torn.output;
    EXPECT_TRUE(Has(torn, "ran 100 frames")) << torn.output;

    std::ofstream(recording, std::ios::binary | std::ios::app) << "\nend 7\n";
    RunResult miscounted = Play(dir / "miscounted", "--replay " + recording.string());
    EXPECT_EQ(miscounted.exitCode, 2) << miscounted.output;
    EXPECT_TRUE(Has(miscounted, "the closing line should count the recording's 101 frames")) << miscounted.output;
    std::filesystem::remove_all(dir);
}
