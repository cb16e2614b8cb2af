// A snapshot of a world's data assets puts back every value written since it was taken, onto the
// same assets, and leaves out the types that cannot be copied.
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/List.h"
#include "engine/scene/AssetSnapshot.h"
#include "tests/engine/scene/ContentFixture.h"

namespace SceneTest {
namespace {

// State that cannot be copied, as a texture's GPU handle or a sound's file.
class Unique : public Engine::Asset {
public:
    // A `unique_ptr` member deletes the class's copy assignment. That is why the registry entry
    // for this type has a null `assign`, as the second test checks.
    std::unique_ptr<int> handle = std::make_unique<int>(1);
    int value = 0;
    template <class V>
    void Reflect(V& v) {
        v.Field("value", value);
    }
};

class AssetSnapshotTest : public ContentFixture {
protected:
    void SetUp() override {
        // Must come before the load, because the last entry of the file names this type.
        registry.Asset<Unique>("Unique");
        // Six assets, five of them copyable. "palette" refers to "base", so restoring it also has
        // to put back a link between two assets.
        Write("assets.json", R"({"assets": [
            {"id": "score", "type": "SharedInt", "InitialValue": 3},
            {"id": "spawned", "type": "ObjectList"},
            {"id": "base", "type": "Palette", "colours": [[1, 0, 0, 1]]},
            {"id": "palette", "type": "Palette", "colours": [[0, 1, 0, 1], [0, 0, 1, 1]], "fallback": "base"},
            {"id": "started", "type": "Signal"},
            {"id": "unique", "type": "Unique", "value": 4}]})");
        loader.LoadAssets(folder / "assets.json");
    }
    template <class T>
    T& Asset(const char* id) {
        // A missing asset throws with its id, so the test fails with a readable message instead of
        // using a null pointer.
        T* asset = world.FindAsset<T>(id);
        if (!asset) throw std::runtime_error(std::string("no asset ") + id);
        return *asset;
    }
};

TEST_F(AssetSnapshotTest, RestorePutsBackEveryWrittenValueOntoTheSameAssets) {
    auto& score = Asset<Engine::SharedInt>("score");
    auto& spawned = Asset<Engine::ObjectList>("spawned");
    auto& base = Asset<Palette>("base");
    auto& palette = Asset<Palette>("palette");
    auto& started = Asset<Engine::Signal>("started");
    Engine::AssetSnapshot snapshot(world, registry);
    EXPECT_EQ(snapshot.Kept(), 5u) << "every asset but the one that cannot be copied";

    // What a play does to them: values written, items added, references moved, listeners added.
    Engine::GameObject& ball = world.CreateObject("Ball");
    score.SetValue(9);
    score.AddChangeListener([](int) {});
    spawned.Add(Engine::Handle<Engine::GameObject>(ball));
    palette.colours.push_back({1, 1, 1, 1});
    // The reference now points at its own asset, so only a real restore can bring it back to
    // `base`.
    palette.fallback = &palette;
    base.colours.clear();
    started.AddListener([] {});

    for (int round = 0; round < 2; ++round) {  // a snapshot serves any number of restores
        snapshot.Restore();
        EXPECT_EQ(score.Value(), 3);
        EXPECT_EQ(score.PreviousValue(), 3);
        EXPECT_EQ(score.ChangeListenerCount(), 0u);
        EXPECT_EQ(spawned.Count(), 0);
        ASSERT_EQ(palette.colours.size(), 2u);
        EXPECT_EQ(palette.colours[1].b, 1);
        EXPECT_EQ(palette.fallback.Get(), &base) << "a reference points at the original, not at a copy";
        EXPECT_EQ(base.colours.size(), 1u);
        EXPECT_EQ(started.ListenerCount(), 0u);
        EXPECT_EQ(world.FindAsset("score"), &score) << "the assets stay where they are";
        EXPECT_EQ(palette.id, "palette");
        // Gives the second round something to undo. Without this write the second `Restore` could
        // do nothing and every check would still pass.
        score.SetValue(12);
    }
}

TEST_F(AssetSnapshotTest, ATypeThatCannotBeCopiedIsLeftAsItIs) {
    auto& unique = Asset<Unique>("unique");
    // The address is kept so that the check after `Restore` can tell the same allocation from a
    // new one that also holds 1.
    int* handle = unique.handle.get();
    Engine::AssetSnapshot snapshot(world, registry);
    // Written after the snapshot, so an asset that took part would go back to the 4 from the file.
    // Staying at 8 shows it was skipped.
    unique.value = 8;
    snapshot.Restore();
    EXPECT_EQ(unique.value, 8);
    EXPECT_EQ(unique.handle.get(), handle);
    EXPECT_EQ(registry.FindAsset("Unique")->assign, nullptr);
    EXPECT_NE(registry.FindAsset("Palette")->assign, nullptr);
}

TEST_F(AssetSnapshotTest, AssetsAddedAfterTheSnapshotAreNotTouched) {
    Engine::AssetSnapshot snapshot(world, registry);
    // Created after the snapshot, which therefore holds no earlier value for it. `Restore` must
    // neither reset it nor remove it.
    auto& later = world.CreateAsset<Engine::SharedInt>("later");
    later.SetValue(5);
    snapshot.Restore();
    EXPECT_EQ(later.Value(), 5);
}

}  // namespace
}  // namespace SceneTest
