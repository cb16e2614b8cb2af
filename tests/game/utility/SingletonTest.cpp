// Singletons per world: found or created (and kept across scene unloads), refused with the
// warning once any instance was destroyed; the asset form finds the first loaded asset, or
// looks again next time.
#include "engine/tween/Tweens.h"
#include "game/utility/Singleton.h"
#include "game/utility/SingletonAsset.h"
#include "tests/game/utility/UtilityWorld.h"

using namespace UtilityTest;
using Tarvex::Utility::Singleton;
using Tarvex::Utility::SingletonAsset;

namespace Tarvex::Utility::Test {
// The counter shows whether Awake ran and how often. The type's full name, with its namespaces,
// appears in the created object's name and in the warning, so moving or renaming it breaks those
// checks.
struct Music : Script<Music, Singleton<Music>> {
    int awakened = 0;
    void Awake() override { ++awakened; }
};
struct Catalogue : SingletonAsset<Catalogue> {};
}  // namespace Tarvex::Utility::Test

namespace {

using Tarvex::Utility::Test::Catalogue;
using Tarvex::Utility::Test::Music;

class SingletonTest : public UtilityWorld {
protected:
    // The whole text is compared, so a change in the wording of the warning makes this count 0.
    // Each matching line adds one.
    int Warnings() {
        int n = 0;
        for (const LogLine& line : world.log().Lines())
            n += line.text == "[Singleton] Instance 'Tarvex::Utility::Test::Music' already destroyed. Returning null.";
        return n;
    }
};

TEST_F(SingletonTest, WithNoneInTheSceneTheFirstCallCreatesOneThatSurvivesAnUnload) {
    Music* music = Music::Instance(world);
    ASSERT_NE(music, nullptr);
    // Awake has already run when the first call returns, with no tick in between.
    EXPECT_EQ(music->awakened, 1);
    EXPECT_EQ(music->gameObject().Name(), "Tarvex::Utility::Test::Music (Singleton)");
    world.UnloadScene();
    // The tick gives the unload the chance to finish its destruction. The same pointer afterwards
    // shows that the instance was kept, not made anew.
    world.Tick();
    EXPECT_TRUE(music->IsAlive());
    EXPECT_EQ(Music::Instance(world), music);
    EXPECT_EQ(world.FindObjectsOfType<Music>().size(), 1u);
}

TEST_F(SingletonTest, OneAlreadyInTheSceneIsReturnedAndNothingIsCreated) {
    Music& placed = world.CreateObject("Speaker").AddComponent<Music>();
    // The count is taken before the lookup, so an extra object created by it would show.
    size_t objects = world.ObjectCount();
    EXPECT_EQ(Music::Instance(world), &placed);
    EXPECT_EQ(world.ObjectCount(), objects);
}

TEST_F(SingletonTest, OnceAnyInstanceIsDestroyedEveryCallWarnsAndGivesNothing) {
    GameObject& speaker = world.CreateObject("Speaker");
    speaker.AddComponent<Music>();
    Music::Instance(world);
    world.Destroy(speaker);
    world.Tick();
    EXPECT_EQ(Music::Instance(world), nullptr);
    // The refusal lasts and the warning is repeated on each call, hence two lines for two calls.
    EXPECT_EQ(Music::Instance(world), nullptr);
    EXPECT_EQ(Warnings(), 2);
    EXPECT_EQ(world.FindObjectsOfType<Music>().size(), 0u);  // and nothing new was made
}

TEST_F(SingletonTest, EachWorldHasItsOwnInstanceAndItsOwnShutdown) {
    World other(TestSupport::QuietWorld({.frameTime = 0.1}));
    GameObject& speaker = world.CreateObject("Speaker");
    speaker.AddComponent<Music>();
    // Instance was never called in this world before, so the destruction itself is what closes it,
    // not the loss of a remembered instance. The other world stays open and creates its own.
    world.Destroy(speaker);
    world.Tick();
    EXPECT_EQ(Music::Instance(world), nullptr);
    Music* there = Music::Instance(other);
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(&there->world(), &other);
}

TEST_F(SingletonTest, AFirstCallFromATweenCompletionWhileTheWorldWalksItsSystemsIsSafe) {
    auto& tweens = world.AddSystem<Tweens>();  // the completion runs inside the tween system's step
    Music* found = nullptr;
    // No instance exists yet, so the callback has to create an object in the middle of a tick. The
    // delay is short enough to end within the two ticks, and found stays null if the callback
    // never runs.
    tweens.DelayedCall(0.05f, [&] { found = Music::Instance(world); });
    world.Tick(2);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Music::Instance(world), found);
}

TEST_F(SingletonTest, TheAssetFormFindsTheFirstLoadedAssetAndLooksAgainWhileThereIsNone) {
    // Finding nothing is not remembered: this null must not stop the call below from finding an
    // asset loaded later.
    EXPECT_EQ(Catalogue::Instance(world), nullptr);
    Catalogue& first = world.CreateAsset<Catalogue>("first");
    world.CreateAsset<Catalogue>("second");
    EXPECT_EQ(Catalogue::Instance(world), &first);
    EXPECT_EQ(Catalogue::Instance(world), &first);
}

}  // namespace
