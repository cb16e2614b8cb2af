// Sound and haptics as the game scene configures and wires them: a sound set asset carried by a
// SoundSetSignal to AudioBehaviour.PlaySound, and signals calling the haptic operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/core/World.h"
#include "engine/data/Signal.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/services/DesktopHaptics.h"
#include "game/ui/RegisterFeedbackTypes.h"
#include "game/ui/SoundSet.h"
#include "game/ui/SoundSetSignal.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Each test writes its assets and scene as JSON, loads both through the real loader into a quiet
// world, ticks once, then raises signals and reads what the audio and haptics systems recorded.
// The members are built in declaration order, so the world exists before the systems and the
// loader that take it. The constructor body then registers the types, which has to happen before a
// test loads any file naming them.
struct FeedbackScene : ::testing::Test {
    // The last argument 0 keeps a driver already set in the environment. This runs once, before
    // the first fixture builds its Audio system.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    FeedbackScene() {
        RegisterSceneTypes(registry);
        RegisterAudioTypes(registry, std::filesystem::path(DD_SOURCE_DIR) / "content");
        RegisterFeedbackTypes(registry);
        // A folder per test name keeps one test's JSON from overwriting another's.
        folder = std::filesystem::path(DD_BINARY_DIR) / "feedback-scene" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens the returned path.
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }

    World world{TestSupport::QuietWorld()};
    Audio& audio = world.AddSystem<Audio>(world.log());
    DesktopHaptics& haptics =
        static_cast<DesktopHaptics&>(world.SetSystem<Haptics>(std::make_unique<DesktopHaptics>()));
    TypeRegistry registry;
    SceneLoader loader{world, registry};
    std::filesystem::path folder;
};

}  // namespace

TEST_F(FeedbackScene, SignalsCarrySoundSetsToThePlayerAndCallTheHaptics) {
    // Loaded before the scene, whose components refer to these ids. Only jumpSound sets
    // isOnePlayShoot and a volume; hitSound leaves both out, so the two sounds can be told apart
    // below.
    loader.LoadAssets(Write("assets.json", R"({"assets": [
      {"id": "jump", "type": "AudioClip", "file": "sounds/jump.wav"},
      {"id": "hit", "type": "AudioClip", "file": "sounds/hit.wav"},
      {"id": "AudioStatus", "type": "SharedBool", "InitialValue": true},
      {"id": "VibrationStatus", "type": "SharedBool", "InitialValue": true},
      {"id": "jumpSound", "type": "SoundSet", "tag": "jump", "soundsElements": ["jump"],
       "isOnePlayShoot": true, "volume": 0.5},
      {"id": "hitSound", "type": "SoundSet", "soundsElements": ["hit"]},
      {"id": "playSound", "type": "SoundSetSignal"},
      {"id": "onObstacleHit", "type": "Signal"}]})"));
    // The order of the onObstacleHit responses matters: the haptic requests are checked by index
    // as Warning, Selection, then the loop.
    loader.LoadScene(Write("scene.json", R"({"objects": [
      {"name": "Feedback", "components": [
        {"type": "AudioSource"},
        {"type": "AudioBehaviour", "audioStatus": "AudioStatus", "audioSource": "Feedback"},
        {"type": "VibrationBehaviour", "vibrationStatus": "VibrationStatus", "loopDuration": 0.5},
        {"type": "HapticsVibration"},
        {"type": "SoundSetSignalListener", "signal": "playSound",
         "response": [{"target": "Feedback#AudioBehaviour", "handler": "PlaySound"}]},
        {"type": "SignalListener", "signal": "onObstacleHit",
         "response": [{"asset": "playSound", "handler": "Raise", "argument": "hitSound"},
                      {"target": "Feedback#VibrationBehaviour", "handler": "Custom", "argument": "Warning"},
                      {"target": "Feedback#HapticsVibration", "handler": "Selection"},
                      {"target": "Feedback#VibrationBehaviour", "handler": "StartLoop"}]}]}]})"));
    world.Tick();

    // No tick follows, so the sound must have started by the time Raise returns.
    world.FindAsset<SoundSetSignal>("playSound")->Raise(world.FindAsset<SoundSet>("jumpSound"));
    ASSERT_EQ(audio.Started().size(), 1u);
    EXPECT_EQ(audio.Started()[0].clip, "jump");
    EXPECT_TRUE(audio.Started()[0].oneShot);
    EXPECT_EQ(audio.Started()[0].volumeScale, 0.5f);

    world.log().SetConsoleLevel(LogLevel::Debug);  // haptic lines are written only when shown
    // One raise passes through two listeners: this signal raises playSound with hitSound, whose
    // own listener calls PlaySound, giving the second started sound.
    world.FindAsset<Signal>("onObstacleHit")->Raise();
    ASSERT_EQ(audio.Started().size(), 2u);
    EXPECT_EQ(audio.Started()[1].clip, "hit");
    EXPECT_FALSE(audio.Started()[1].oneShot);
    ASSERT_EQ(haptics.Requests().size(), 3u);
    EXPECT_EQ(haptics.Requests()[0].kind, HapticKind::Warning);
    EXPECT_EQ(haptics.Requests()[1].kind, HapticKind::Selection);
    // The scene sets only loopDuration, which arrives as the third value, 0.5; 0.2 and 0.75 are
    // the component's defaults.
    EXPECT_EQ(haptics.Requests()[2].continuous, (ContinuousHaptic{0.2f, 0.75f, 0.5f}));
    EXPECT_TRUE(world.log().Contains("Vibration Warning", LogLevel::Debug));
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);
}
