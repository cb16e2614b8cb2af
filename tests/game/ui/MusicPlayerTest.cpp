// The music loop on SDL_mixer's dummy device: it follows the sound switch, gets quieter while
// paused without restarting, and a switch that does not change anything does not restart it.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/ui/MusicPlayer.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using TestSupport::SetField;

namespace {

struct Music : ::testing::Test {
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    Music() {
        auto file = std::filesystem::path(DD_SOURCE_DIR) / "content/music/loop.ogg";
        clip = &static_cast<AudioClip&>(world.AdoptAsset(AudioClip::FromFile(file, "clip/music")));
        EXPECT_TRUE(SetField(player, "audioStatus", AssetRef<SharedBool>(&soundOn)));
        EXPECT_TRUE(SetField(player, "audioSource", Handle<AudioSource>(source)));
        EXPECT_TRUE(SetField(player, "music", AssetRef<AudioClip>(clip)));
    }
    long long MusicStarts() const {
        long long n = 0;
        for (const AudioStart& s : audio.Started()) n += s.clip == "clip/music" ? 1 : 0;
        return n;
    }
    // What the mixer plays the music at, 0 to MIX_MAX_VOLUME.
    int MixerVolume() const { return Mix_Volume(audio.Started().back().channel, -1); }

    World world{TestSupport::QuietWorld({.seed = 3})};
    Audio& audio = world.AddSystem<Audio>(world.log());
    AudioClip* clip = nullptr;
    SharedBool soundOn;
    AudioSource& source = world.CreateObject("Music").AddComponent<AudioSource>();
    MusicPlayer& player = source.gameObject().AddComponent<MusicPlayer>();
};

}  // namespace

TEST_F(Music, WithSoundOnItLoopsFromTheStartAndIsQuieterWhilePaused) {
    ASSERT_TRUE(audio.IsOpen());
    soundOn.SetValue(true);
    world.Tick();  // Start
    ASSERT_EQ(MusicStarts(), 1);
    EXPECT_TRUE(audio.Started().back().loop);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(audio.Started().back().volume, 0.5f);
    EXPECT_EQ(MixerVolume(), 64);

    player.SetPaused(true);
    EXPECT_EQ(MixerVolume(), 19);  // 0.15
    EXPECT_TRUE(source.IsPlaying());
    player.SetPaused(false);
    EXPECT_EQ(MixerVolume(), 64);
    player.OnSoundSwitch(true);  // the switch written again with the same value
    world.Tick(30);
    EXPECT_EQ(MusicStarts(), 1) << "nothing restarts it but the switch";
}

TEST_F(Music, TheSoundSwitchStopsItAndStartsItAgain) {
    ASSERT_TRUE(audio.IsOpen());
    soundOn.SetValue(false);
    world.Tick();
    EXPECT_EQ(MusicStarts(), 0) << "sound off from the start: not a note";
    EXPECT_FALSE(source.IsPlaying());

    player.SetPaused(true);  // paused while off, then switched on in the menu: it starts quiet
    player.OnSoundSwitch(true);
    EXPECT_EQ(MusicStarts(), 1);
    EXPECT_EQ(MixerVolume(), 19);
    player.OnSoundSwitch(false);
    EXPECT_FALSE(source.IsPlaying());
    player.SetPaused(false);
    player.OnSoundSwitch(true);
    EXPECT_EQ(MusicStarts(), 2);
    EXPECT_EQ(MixerVolume(), 64);
}
