// Sound sets played through a real audio source on SDL_mixer's dummy device; the audio record
// tells what started, on which channel, at what volume.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/ui/AudioBehaviour.h"
#include "game/ui/SoundSet.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using TestSupport::SetField;

namespace {

// Each test builds a fresh world holding an audio system, four clips loaded from disk, and one
// object that carries both the audio source and the behaviour under test. A test makes a sound set
// with Set, hands it to PlaySound, then compares the audio system's list of starts with the clip
// and volume left on the source. PlayLoop goes first where something has to be layered over,
// replaced or left alone. Its own start lands in the same list, so tests either count it or clear
// it.
constexpr uint32_t kSeed = 99;
const std::filesystem::path kSounds = std::filesystem::path(DD_SOURCE_DIR) / "content/sounds";

struct Sounds : ::testing::Test {
    // The last argument, 0, keeps a driver already named in the environment. This runs before the
    // first fixture is built, so the variable is in place when the audio system is created.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    // The members declared below are built before this body runs, so world, source and player can
    // be used here.
    Sounds() {
        for (const char* file : {"jump.wav", "collect.wav", "hit.wav", "win.ogg"}) {
            auto& clip = static_cast<AudioClip&>(world.AdoptAsset(AudioClip::FromFile(kSounds / file)));
            // Tests look clips up by short names such as "jump" and "win", and at() throws for a
            // key that is not in the map.
            clips[clip.Name()] = &clip;
        }
        soundOn.SetInitialValue(true);
        EXPECT_TRUE(SetField(player, "audioStatus", AssetRef<SharedBool>(&soundOn)));
        EXPECT_TRUE(SetField(player, "audioSource", Handle<AudioSource>(source)));
    }
    SoundSet& Set(std::initializer_list<const char*> names, bool oneShot, float volume) {
        SoundSet& set = world.CreateAsset<SoundSet>("");
        for (const char* name : names) set.soundsElements.emplace_back(clips.at(name));
        set.isOnePlayShoot = oneShot;
        set.volume = volume;
        return set;
    }
    const std::vector<AudioStart>& Started() { return audio.Started(); }
    // A long clip looping on the source, as music would.
    void PlayLoop(float volume) {
        source.SetClip(clips.at("win"));
        source.SetLoop(true);
        source.SetVolume(volume);
        source.Play();
    }

    // The references below are initialised from world, so it has to be declared before them.
    World world{TestSupport::QuietWorld({.seed = kSeed})};
    Audio& audio = world.AddSystem<Audio>(world.log());
    std::map<std::string, AudioClip*> clips;
    SharedBool soundOn;
    AudioSource& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    AudioBehaviour& player = source.gameObject().AddComponent<AudioBehaviour>();
};

}  // namespace

TEST_F(Sounds, WithSoundOffNothingIsPickedOrPlayedAndTheSourceIsUntouched) {
    ASSERT_TRUE(audio.IsOpen());
    // The loop's 0.8 differs from the volume of each set below, so a write to the source's volume
    // would show.
    PlayLoop(0.8f);
    audio.ClearStarted();
    soundOn.SetValue(false);
    // The empty set would fail at the pick; the null one at the first look at it.
    SoundSet* sets[] = {&Set({"jump"}, false, 0.3f), &Set({"jump"}, true, 0.3f), &Set({}, false, 1), nullptr};
    for (SoundSet* set : sets) {
        player.PlaySound(set);
        EXPECT_TRUE(Started().empty());
        EXPECT_EQ(source.Clip(), clips.at("win"));
        EXPECT_EQ(source.Volume(), 0.8f);
        EXPECT_TRUE(source.IsPlaying());
    }
    // A generator with the same seed gives the same next number only while nothing has been drawn
    // from the world's, so a pick made with sound off would shift the sequence and show up here.
    Random untouched(kSeed);
    EXPECT_EQ(world.random().Range(0, 1000), untouched.Range(0, 1000));
}

TEST_F(Sounds, EachClipOfASetIsAsLikely) {
    struct Case {
        std::initializer_list<const char*> clips;
        int low, high;  // plays of each clip out of 300
    };
    // Three clips over 300 plays average 100 each with a standard deviation of about 8, so 75 to
    // 125 allows three deviations either way. A single clip has to take all 300.
    const Case cases[] = {{{"jump"}, 300, 300}, {{"jump", "collect", "hit"}, 75, 125}};
    for (const Case& c : cases) {
        SoundSet& set = Set(c.clips, false, 1);
        audio.ClearStarted();
        std::map<std::string, int> plays;
        for (int i = 0; i < 300; ++i) {
            player.PlaySound(&set);
            ++plays[Started().back().clip];
        }
        // Checked before the loop below, because plays[name] would add a clip that was never
        // played with a count of 0.
        EXPECT_EQ(plays.size(), c.clips.size());
        for (const char* name : c.clips) {
            EXPECT_GE(plays[name], c.low) << name;
            EXPECT_LE(plays[name], c.high) << name;
        }
    }
}

TEST_F(Sounds, AOneShotSetIsLayeredOverTheSourcesOwnClip) {
    PlayLoop(0.8f);
    player.PlaySound(&Set({"collect"}, true, 0.5f));
    ASSERT_EQ(Started().size(), 2u);
    const AudioStart& loop = Started()[0];
    const AudioStart& shot = Started()[1];
    EXPECT_EQ(shot.clip, "collect");
    EXPECT_TRUE(shot.oneShot);
    EXPECT_EQ(shot.volumeScale, 0.5f);
    // The source's 0.8 times the set's 0.5 gives 0.4: the set's volume scales this one start and
    // is not written to the source.
    EXPECT_NEAR(shot.volume, 0.4f, 1e-6f);
    ASSERT_GE(shot.channel, 0);
    EXPECT_NE(shot.channel, loop.channel);
    EXPECT_TRUE(Mix_Playing(loop.channel) && Mix_Playing(shot.channel));  // both are heard
    EXPECT_EQ(source.Clip(), clips.at("win"));
    EXPECT_EQ(source.Volume(), 0.8f);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(Sounds, AReplacingSetBecomesTheSourcesClipAtItsVolume) {
    PlayLoop(0.8f);
    player.PlaySound(&Set({"hit"}, false, 0.5f));
    ASSERT_EQ(Started().size(), 2u);
    const AudioStart& start = Started().back();
    EXPECT_EQ(start.clip, "hit");
    EXPECT_FALSE(start.oneShot);
    // The set's 0.5 takes the place of the loop's 0.8; multiplying them, as a one-shot does, would
    // give 0.4.
    EXPECT_NEAR(start.volume, 0.5f, 1e-6f);
    EXPECT_EQ(source.Clip(), clips.at("hit"));
    EXPECT_EQ(source.Volume(), 0.5f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1);  // the long clip was replaced, not layered

    player.PlaySound(&Set({"jump"}, true, 1));  // a later one-shot leaves the new state alone
    EXPECT_EQ(source.Clip(), clips.at("hit"));
    EXPECT_EQ(source.Volume(), 0.5f);
}

TEST_F(Sounds, AMisconfiguredPlayStopsWhereItIsFirstNeeded) {
    SoundSet& jump = Set({"jump"}, false, 1);
    AudioBehaviour& unwired = world.CreateObject("Unwired").AddComponent<AudioBehaviour>();
    struct Case {
        const char* what;
        std::function<void()> play;
        bool indexError;  // else a null reference
    };
    const Case cases[] = {
        {"empty set", [&] { player.PlaySound(&Set({}, false, 1)); }, true},
        {"no set", [&] { player.PlaySound(nullptr); }, false},
        {"no audioStatus", [&] { unwired.PlaySound(&jump); }, false},
        {"no audioSource",
         [&] {
             // The cases share one unwired behaviour and run in order. The case before needs
             // audioStatus still missing; filling it in here lets the call get as far as the
             // missing source.
             SetField(unwired, "audioStatus", AssetRef<SharedBool>(&soundOn));
             unwired.PlaySound(&jump);
         },
         false},
    };
    for (const Case& c : cases) {
        if (c.indexError)
            EXPECT_THROW(c.play(), IndexError) << c.what;
        else
            EXPECT_THROW(c.play(), NullReferenceError) << c.what;
    }
    EXPECT_TRUE(Started().empty());
}
