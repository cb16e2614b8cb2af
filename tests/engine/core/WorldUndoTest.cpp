// What a harness that plays many files in one world needs to undo one: the dormant objects are
// listed apart from the live ones, and the assets added after a point can be dropped again.
#include <gtest/gtest.h>

#include "engine/data/SharedVariable.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

struct WorldUndo : ::testing::Test {
    World world{TestSupport::QuietWorld()};
};

TEST_F(WorldUndo, TemplatesAreListedApartFromLiveObjects) {
    GameObject& live = world.CreateObject("live");
    GameObject& dormant = world.CreateTemplate("dormant");
    world.CreateObject("child", &dormant.transform());
    ASSERT_EQ(world.Templates().size(), 2u);
    EXPECT_EQ(world.Templates()[0].get(), &dormant);
    EXPECT_EQ(world.Templates()[1]->Name(), "child");
    ASSERT_EQ(world.Objects().size(), 1u);
    EXPECT_EQ(world.Objects()[0].get(), &live);
    world.Destroy(dormant);
    world.Tick();
    EXPECT_TRUE(world.Templates().empty()) << "a destroyed template leaves the list with its children";
}

TEST_F(WorldUndo, AssetsAfterTheCountAreDroppedWithTheirIdsAndTheOthersStay) {
    SharedInt& kept = world.CreateAsset<SharedInt>("kept");
    SharedInt& anonymous = world.CreateAsset<SharedInt>("");
    world.CreateAsset<SharedInt>("added");
    world.CreateAsset<SharedInt>("");
    world.CreateAsset<SharedBool>("also.added");
    world.RemoveAssetsAfter(2);
    ASSERT_EQ(world.Assets().size(), 2u);
    EXPECT_EQ(world.Assets()[0].get(), &kept);
    EXPECT_EQ(world.Assets()[1].get(), &anonymous);
    EXPECT_EQ(world.FindAsset("kept"), &kept);
    EXPECT_EQ(world.FindAsset("added"), nullptr);
    EXPECT_EQ(world.FindAsset("also.added"), nullptr);
    // The ids are free again: the next load may define them once more.
    EXPECT_NO_THROW(world.CreateAsset<SharedInt>("added"));
    EXPECT_EQ(world.FindAsset<SharedInt>("added"), world.Assets()[2].get());
}

TEST_F(WorldUndo, ACountAtOrPastTheEndKeepsEveryAssetAndZeroDropsThemAll) {
    world.CreateAsset<SharedInt>("a");
    world.CreateAsset<SharedInt>("b");
    for (size_t count : {2u, 5u}) {
        world.RemoveAssetsAfter(count);
        EXPECT_EQ(world.Assets().size(), 2u) << count;
        EXPECT_NE(world.FindAsset("b"), nullptr) << count;
    }
    world.RemoveAssetsAfter(0);
    EXPECT_TRUE(world.Assets().empty());
    EXPECT_EQ(world.FindAsset("a"), nullptr);
}

}  // namespace
