// Scene data reaches the audio types: clips by file under content/, sources by their fields.
#include "engine/audio/RegisterAudioTypes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/TestWorld.h"

namespace {

// Gives each test a world with Audio, a registry that knows the scene and audio types, and an
// empty folder for the JSON files it writes. Tests build their own SceneLoader from the world and
// registry.
class AudioTypesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    AudioTypesTest() {
        // Must be in place before a loader reads a clip, which would otherwise have no samples.
        world.AddSystem<Engine::Audio>(world.log());
        Engine::RegisterSceneTypes(registry);
        // The folder given here is the root for a clip's "file", so "sounds/jump.wav" is read from
        // content/sounds/jump.wav.
        Engine::RegisterAudioTypes(registry, std::filesystem::path(DD_SOURCE_DIR) / "content");
        // Named after the running test, so tests do not overwrite each other's files; it is
        // emptied first to drop what an earlier run left.
        folder = std::filesystem::path(DD_BINARY_DIR) / "audio-types-test" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned to a loader.
        std::ofstream(folder / name) << text;
        return folder / name;
    }

    Engine::World world{TestSupport::QuietWorld()};
    Engine::TypeRegistry registry;
    std::filesystem::path folder;
};

}  // namespace

TEST_F(AudioTypesTest, ClipsAndSourcesLoadFromSceneData) {
    Engine::SceneLoader loader(world, registry);
    // Assets go first because the scene below refers to the clip by its id, "jump".
    loader.LoadAssets(Write("sounds.json", R"({"assets": [
        {"id": "jump", "type": "AudioClip", "file": "sounds/jump.wav"},
        {"id": "win", "type": "AudioClip", "file": "sounds/win.ogg"}]})"));
    auto* jump = world.FindAsset<Engine::AudioClip>("jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_TRUE(jump->HasSamples());
    EXPECT_TRUE(world.FindAsset<Engine::AudioClip>("win")->HasSamples());

    loader.LoadScene(Write("scene.json", R"({"objects": [{"name": "Player", "components": [
        {"type": "AudioSource", "clip": "jump", "volume": 0.5, "loop": true, "playOnAwake": true}]}]})"));
    auto* source = world.FindObjectOfType<Engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Clip(), jump);
    // Nothing calls Play or ticks the world: playOnAwake alone starts the source during the load,
    // with the clip, volume and loop already set.
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_EQ(world.Get<Engine::Audio>().Started().size(), 1u);
    EXPECT_TRUE(world.Get<Engine::Audio>().Started()[0].loop);
    EXPECT_FLOAT_EQ(world.Get<Engine::Audio>().Started()[0].volume, 0.5f);
}

TEST_F(AudioTypesTest, AClipWhoseFileIsMissingFailsTheLoadNamingIt) {
    Engine::SceneLoader loader(world, registry);
    try {
        loader.LoadAssets(
            Write("sounds.json", R"({"assets": [{"id": "gone", "type": "AudioClip", "file": "sounds/gone.wav"}]})"));
        ADD_FAILURE() << "loaded a clip without its file";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("sounds/gone.wav"), std::string::npos) << error.what();
    }
    // The failed load must not leave a clip registered under its id.
    EXPECT_EQ(world.FindAsset("gone"), nullptr);
}

TEST_F(AudioTypesTest, SourcesOfferTheirHandlers) {
    // Handlers are looked up by name on the registered type, without a source or a world object;
    // the test checks that they exist and does not call them.
    const Engine::ComponentType* type = registry.FindComponent("AudioSource");
    ASSERT_NE(type, nullptr);
    for (const char* handler : {"Play", "Stop", "PlayOneShot", "SetEnabled"})
        EXPECT_NE(type->FindHandler(handler), nullptr) << handler;
}
