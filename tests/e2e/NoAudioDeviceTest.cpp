// A machine without an audio device: the game says so in its one warning line, and ALSA's own
// account of the failed search reaches the debug log, not the console. The device is one that no
// machine has, so that the search fails everywhere.
#include "GameRun.h"

using namespace E2E;

TEST(NoAudioDevice, OneWarningOnTheConsoleAndAlsasLinesOnlyInTheDebugLog) {
    const std::string alsaWithoutDevice = "SDL_AUDIODRIVER=alsa AUDIODEV=dd-no-such-device ";
    auto dir = Scratch("no-audio");
    const std::string arguments = "--headless --frames 2 --data-dir " + dir.string();

    RunResult plain = E2E::Run(arguments, alsaWithoutDevice);
    if (plain.output.find("no audio driver") != std::string::npos) GTEST_SKIP() << "this SDL has no ALSA driver";
    EXPECT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_NE(plain.output.find("[warning] audio: no output device"), std::string::npos) << plain.output;
    EXPECT_EQ(plain.output.find("ALSA lib"), std::string::npos) << plain.output;

    RunResult debug = E2E::Run(arguments + " --log-level debug", alsaWithoutDevice);
    EXPECT_NE(debug.output.find("[debug] audio: ALSA lib pcm.c"), std::string::npos) << debug.output;
    EXPECT_EQ(debug.output.find("\nALSA lib"), std::string::npos) << "only as log lines: " << debug.output;
    std::filesystem::remove_all(dir);
}
