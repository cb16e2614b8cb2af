// The music as a player hears it: what SDL's disk audio driver receives from the mixer during the
// camera introduction of level 1 (a quiet stretch: no sound effect plays before the first jump),
// with the default settings and with the sound switch stored off; and one start of the loop over
// a level change.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "GameInProcess.h"
#include "GameRun.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/data/SharedVariable.h"
#include "engine/services/Settings.h"

using namespace E2E;

namespace {

struct Heard {
    double seconds = 0;  // of 44.1 kHz stereo 16-bit sound
    double rms = 0;      // of the samples, full scale 1
    int peak = 0;        // of the samples, full scale 32767
};

// `frames` of level 1 rendered offscreen (so the run keeps pace with the sound card), untouched,
// with the mixer's output written to a file.
Heard Listen(const std::filesystem::path& dir, long long frames) {
    std::filesystem::path out = dir / "speaker.raw";
    RunResult run = Run("--offscreen --content " DD_SOURCE_DIR "/content --data-dir " + dir.string() + " --input " +
                            Script(dir, "# no taps\n") + " --frames " + std::to_string(frames),
                        "env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + out.string() + " ");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::string bytes = FileText(out);
    Heard heard;
    size_t count = bytes.size() / 2;
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        int16_t s;
        std::memcpy(&s, bytes.data() + 2 * i, 2);
        sum += double(s) * s;
        heard.peak = std::max(heard.peak, std::abs(int(s)));
    }
    heard.seconds = count / 2.0 / 44100;
    heard.rms = count ? std::sqrt(sum / count) / 32767 : 0;
    return heard;
}

}  // namespace

TEST(Music, TheSpeakerHasMusicDuringAQuietStretchAndSilenceWithTheSoundSwitchOff) {
    auto on = Scratch("music-on");
    Heard music = Listen(on, 150);  // 2.5 s of the introduction
    ASSERT_GT(music.seconds, 0.5) << "the disk driver wrote the mixer's output";
    EXPECT_GT(music.rms, 0.005);
    EXPECT_GT(music.peak, 1000);
    EXPECT_LT(music.peak, 32767) << "under full scale, with room for the sound effects";

    auto off = Scratch("music-off");
    {
        Engine::Log log(false);
        Engine::Settings(log, off).Set("audioON", 0);
    }
    Heard silence = Listen(off, 150);
    ASSERT_GT(silence.seconds, 0.5);
    EXPECT_EQ(silence.peak, 0);
}

TEST(Music, ALevelChangeDoesNotRestartTheLoop) {
    RunOptions options = HeadlessAt(1, 3000);
    options.autoplay = true;
    options.untilLoads = 2;
    GameInProcess game(options, "music-levels");
    game.shell.Run();
    Engine::World& world = game.world();
    ASSERT_NE(world.FindAsset<Engine::SharedObject>("currentLevelObject")->Value()->Name(), "Level_01")
        << "autoplay went on to the next level";
    int starts = 0;
    for (const Engine::AudioStart& s : world.Get<Engine::Audio>().Started())
        if (s.clip == "clip/music") {
            ++starts;
            EXPECT_TRUE(s.loop);
        }
    EXPECT_EQ(starts, 1);
}
