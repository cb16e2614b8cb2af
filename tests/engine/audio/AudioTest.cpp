/*
 * Checks the audio system against SDL_mixer itself: the tests start sounds through sources, then
 * compare the system's record of starts with what the mixer reports for the same channels. Each
 * fixture test gets its own world, whose audio system must exist before any clip is loaded,
 * because clips loaded without an open device hold no samples. Sounds run in real time, so the
 * tests choose clips long enough, or looped, to be still playing when channels are counted. The
 * last test builds its world without the fixture, to run with no usable device.
 */
#include "engine/audio/Audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using Engine::Audio;
using Engine::AudioClip;
using Engine::AudioSource;
using Engine::LogLevel;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(DD_SOURCE_DIR) / "content/sounds";

// Sets the scene-data field `name` of a reflected object, as the scene loader does.
template <class T>
struct FieldSetter {
    const char* name;
    T value;
    template <class F>
    void Field(const char* field, F& member, Engine::FieldFlag = Engine::FieldFlag::None) {
        // Reflect offers fields of many types, so the assignment is compiled only where the
        // member's type is exactly T. A FieldSetter<bool> leaves a float field alone even if the
        // names match.
        if constexpr (std::is_same_v<F, T>)
            if (std::string_view(field) == name) member = value;
    }
    template <class M>
    void Handler(const char*, M) {}
};

// Polls every 5 ms and tests the condition before the deadline, so a condition that already holds
// returns true whatever the limit.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class AudioTest : public ::testing::Test {
protected:
    // The final 0 keeps a driver already set in the environment. This runs before the first
    // fixture is constructed, and so before a device is opened.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    AudioTest() {
        // Added before the clips are loaded: decoding needs the open device.
        world.AddSystem<Audio>(world.log());
        // The world owns the clips; the map only holds pointers to them, keyed by file name with
        // its extension.
        for (const char* name : {"jump.wav", "button.wav", "fail.wav", "collect.wav", "win.ogg"})
            clips[name] = &static_cast<AudioClip&>(world.AdoptAsset(AudioClip::FromFile(kSounds / name)));
    }
    Audio& audio() { return world.Get<Audio>(); }
    AudioSource& NewSource(const std::string& name) { return world.CreateObject(name).AddComponent<AudioSource>(); }
    // Whether the mixer channel of the record's start `index` plays.
    bool ChannelPlays(size_t index) { return Mix_Playing(audio().Started().at(index).channel) != 0; }

    Engine::World world{TestSupport::QuietWorld()};
    std::map<std::string, AudioClip*> clips;
};

}  // namespace

TEST_F(AudioTest, OpensTheDummyDeviceAndDecodesEveryShippedSound) {
    ASSERT_TRUE(audio().IsOpen());
    EXPECT_TRUE(world.log().Contains("\"dummy\" driver"));
    const std::pair<const char*, float> sounds[] = {
        {"jump.wav", 0.22f}, {"collect.wav", 0.39f},     {"hit.wav", 0.28f},    {"fail.wav", 0.90f},
        {"win.ogg", 1.32f},  {"board_break.wav", 0.39f}, {"button.wav", 0.06f},
    };
    for (const auto& [file, seconds] : sounds) {
        auto clip = AudioClip::FromFile(kSounds / file);
        EXPECT_TRUE(clip->HasSamples()) << file;
        EXPECT_NEAR(clip->Length(), seconds, 0.01f) << file;
        // Without an id the name is the file's stem, "jump" for jump.wav; the second argument
        // below replaces it.
        EXPECT_EQ(clip->Name(), std::filesystem::path(file).stem().string());
    }
    EXPECT_EQ(AudioClip::FromFile(kSounds / "win.ogg", "win-jingle")->Name(), "win-jingle");
}

// The name is kept from one start to the next, and follows the clip's file and id when they change.
TEST_F(AudioTest, AClipsNameFollowsItsFileAndId) {
    auto clip = AudioClip::FromFile(kSounds / "jump.wav");
    EXPECT_EQ(clip->Name(), "jump");
    clip->file = (kSounds / "board_break.wav").string();
    EXPECT_EQ(clip->Name(), "board_break") << "a new file, not loaded yet";
    clip->Load();
    EXPECT_EQ(clip->Name(), "board_break");
    // An id takes precedence over the file's stem, and clearing it brings the stem back.
    clip->id = "clip/break";
    EXPECT_EQ(clip->Name(), "clip/break");
    clip->id.clear();
    EXPECT_EQ(clip->Name(), "board_break");
}

TEST_F(AudioTest, AMissingOrUndecodableFileIsAnErrorNamingIt) {
    std::filesystem::path bad = std::filesystem::temp_directory_path() / "dd-audio-not-a-sound.wav";
    std::ofstream(bad) << "this is not a sound";
    // One file is absent and the other exists but holds plain text; both must fail with a message
    // that contains the full path.
    for (const std::filesystem::path& file : {kSounds / "no-such-sound.wav", bad}) {
        try {
            AudioClip::FromFile(file);
            ADD_FAILURE() << "loaded " << file;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        }
    }
    std::filesystem::remove(bad);
}

TEST_F(AudioTest, PlayStartsTheClipAndRecordsWhatWhereAndHowLoud) {
    AudioSource& source = NewSource("Player");
    source.SetClip(clips["button.wav"]);
    source.SetVolume(0.5f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_EQ(audio().Started().size(), 1u);
    const Engine::AudioStart& start = audio().Started()[0];
    EXPECT_EQ(start.clip, "button");
    EXPECT_EQ(start.source, "Player");
    EXPECT_FLOAT_EQ(start.volume, 0.5f);
    EXPECT_FALSE(start.oneShot);
    EXPECT_FALSE(start.loop);
    // A volume of -1 asks the mixer for the channel's volume without changing it. Half of the
    // mixer's maximum of 128 is 64.
    EXPECT_EQ(Mix_Volume(start.channel, -1), MIX_MAX_VOLUME / 2);
    // The dummy device plays at real speed: the 0.06 s click ends on its own.
    EXPECT_TRUE(WaitUntil([&] { return !source.IsPlaying(); }, std::chrono::seconds(2)));
}

TEST_F(AudioTest, PlayRestartsAPlayingClipInsteadOfLayeringIt) {
    AudioSource& source = NewSource("Music");
    source.SetClip(clips["jump.wav"]);
    // Looped so that the 0.22 s clip cannot end before the channels are counted.
    source.SetLoop(true);
    source.Play();
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(audio().StartedCount(), 2);
    EXPECT_TRUE(audio().Started()[1].loop);
    // Two starts are recorded but one channel plays, so the second Play replaced the first.
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(AudioTest, OneShotsLayerOverTheClipWithoutChangingIt) {
    AudioSource& source = NewSource("Player");
    source.SetClip(clips["jump.wav"]);
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    source.PlayOneShot(clips["collect.wav"], 0.8f);
    source.PlayOneShot(clips["collect.wav"], 4.0f);  // louder than full volume: full volume

    EXPECT_EQ(source.Clip(), clips["jump.wav"]);
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    EXPECT_TRUE(source.IsPlaying());
    // The looping clip and the two one-shots each hold a channel.
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_EQ(Mix_Volume(audio().Started()[0].channel, -1), MIX_MAX_VOLUME / 2);
    const Engine::AudioStart& shot = audio().Started()[1];
    EXPECT_TRUE(shot.oneShot);
    EXPECT_EQ(shot.clip, "collect");
    // The recorded volume is the source's times the scale, 0.5 * 0.8 = 0.4. For the second shot
    // 0.5 * 4.0 = 2.0 is limited to 1.0; limiting the scale first would have given 0.5.
    EXPECT_FLOAT_EQ(shot.volume, 0.4f);
    EXPECT_FLOAT_EQ(shot.volumeScale, 0.8f);
    EXPECT_FLOAT_EQ(audio().Started()[2].volume, 1.0f);
    EXPECT_THROW(source.PlayOneShot(nullptr), Engine::NullReferenceError);
}

TEST_F(AudioTest, StopEndsTheClipOnlyAndDisablingEndsEverything) {
    AudioSource& source = NewSource("Player");
    source.SetClip(clips["fail.wav"]);
    source.Play();
    source.PlayOneShot(clips["win.ogg"]);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Index 0 is the clip's start and index 1 the one-shot's, in the order they were made.
    EXPECT_FALSE(ChannelPlays(0));
    EXPECT_TRUE(ChannelPlays(1));

    // The clip is started again so that both it and the one-shot have to be ended by disabling the
    // source.
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, VolumeChangesReachThePlayingClip) {
    AudioSource& source = NewSource("Player");
    source.SetClip(clips["fail.wav"]);
    source.Play();
    int channel = audio().Started()[0].channel;
    // Volumes are limited to 0..1 before scaling to the mixer's range: 0.25 * 128 = 32, -1 gives 0
    // and 7 gives 128.
    const std::pair<float, int> volumes[] = {{0.25f, 32}, {-1.0f, 0}, {7.0f, MIX_MAX_VOLUME}};
    for (const auto& [volume, mixer] : volumes) {
        source.SetVolume(volume);
        EXPECT_EQ(Mix_Volume(channel, -1), mixer) << volume;
    }
}

TEST_F(AudioTest, MuteSilencesEverythingWithoutStoppingIt) {
    AudioSource& source = NewSource("Player");
    source.SetClip(clips["fail.wav"]);
    source.Play();
    audio().SetMuted(true);
    // Muting shows in the master volume, so channels keep running and new starts are still
    // recorded.
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    source.PlayOneShot(clips["collect.wav"]);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(audio().StartedCount(), 2);
    audio().SetMuted(false);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

TEST_F(AudioTest, ACopiedSourceStartsSilentAndPlaysAsItsOwnSource) {
    AudioSource& source = NewSource("Ball");
    source.SetClip(clips["fail.wav"]);
    source.Play();
    AudioSource& copy = *world.Instantiate(source.gameObject()).GetComponent<AudioSource>();
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_EQ(copy.Clip(), clips["fail.wav"]);
    copy.Play();
    EXPECT_TRUE(source.IsPlaying());
    // Separate source ids keep the two apart although they share a clip, so destroying the copy
    // leaves the original's channel playing.
    EXPECT_NE(audio().Started()[1].sourceId, audio().Started()[0].sourceId);
    world.Destroy(copy.gameObject());
    world.Tick();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenTheSourceIsEnabled) {
    Engine::GameObject& object = world.CreateObject("Ambience");
    // Inactive before the component is added, so that the flag and the clip are both set by the
    // time the source is first enabled.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    FieldSetter<bool> playOnAwake{"playOnAwake", true};
    source.Reflect(playOnAwake);
    source.SetClip(clips["fail.wav"]);
    EXPECT_EQ(audio().StartedCount(), 0);
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, ASoundWithNoFreeChannelIsDroppedAndLoggedOnce) {
    AudioSource& source = NewSource("Crowd");
    // Three more shots than there are channels. The 0.90 s clip keeps the earlier ones playing, so
    // the last three find none free; they are still recorded, with channel -1, and share one
    // warning.
    for (int i = 0; i < Audio::kChannels + 3; ++i) source.PlayOneShot(clips["fail.wav"]);
    EXPECT_EQ(Mix_Playing(-1), Audio::kChannels);
    EXPECT_EQ(audio().Started().back().channel, -1);
    EXPECT_EQ(world.log().Count(LogLevel::Warning), 1u);
}

TEST_F(AudioTest, ASecondAudioInTheProcessStaysSilent) {
    // A log of its own keeps this warning apart from those of the fixture's world.
    Engine::Log log(false);
    Audio second(log);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_TRUE(log.Contains("another Audio", LogLevel::Warning));
    EXPECT_TRUE(audio().IsOpen());
}

TEST_F(AudioTest, TheRecordKeepsTheLatestStartsInOrderAndCountsThemAll) {
    const size_t total = Audio::kKeep + 10;
    for (size_t i = 1; i <= total; ++i) audio().Start(*clips["collect.wav"], 1, 1, false, true, i, "Player");
    const auto& started = audio().Started();
    ASSERT_EQ(started.size(), Audio::kKeep);
    EXPECT_EQ(audio().StartedCount(), static_cast<long long>(total));
    // Ids run from 1 to kKeep + 10, so the ten oldest are gone and the entry at index 0 has id 11.
    for (size_t i = 0; i < started.size(); ++i) ASSERT_EQ(started[i].sourceId, i + 11) << i;
    audio().ClearStarted();
    audio().Start(*clips["jump.wav"], 1, 1, false, true, 99, "Player");
    // The reference taken before clearing still shows the record, now with the new start alone.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].clip, "jump");
}

TEST(AudioWithoutDevice, RunsSilentlyAndStillRecords) {
    // Copied into a string because setenv may invalidate the pointer getenv returned. An unset
    // variable and an empty one both become "", and both end up unset below.
    std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // Lives in an inner block so that the world and its audio are gone before the driver
        // variable is restored.
        Engine::World world(TestSupport::QuietWorld());
        Audio& audio = world.AddSystem<Audio>(world.log());
        EXPECT_FALSE(audio.IsOpen());
        EXPECT_EQ(world.log().Count(LogLevel::Warning), 1u);
        auto clip = AudioClip::FromFile(kSounds / "jump.wav");
        EXPECT_FALSE(clip->HasSamples());
        // A missing file is an error even when nothing can be decoded.
        EXPECT_THROW(AudioClip::FromFile(kSounds / "no-such-sound.wav"), std::runtime_error);

        AudioSource& source = world.CreateObject("Player").AddComponent<AudioSource>();
        source.SetClip(clip.get());
        source.Play();
        source.PlayOneShot(clip.get(), 0.5f);
        EXPECT_FALSE(source.IsPlaying());
        ASSERT_EQ(audio.StartedCount(), 2);
        // With no device a start is still recorded with its computed volume, 1 * 0.5, but has no
        // channel.
        EXPECT_EQ(audio.Started()[1].channel, -1);
        EXPECT_FLOAT_EQ(audio.Started()[1].volume, 0.5f);
    }
    if (saved.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}
