/*
 * Exercises an end panel that waits for a delay and then raises either the win or the lose signal,
 * depending on a shared flag. The fixture wires the panel to its own delay, flag and signals and
 * counts what is raised. Tests call ShowPanel, advance the world in 0.1 s frames and compare the
 * counters.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/ui/EndPanelBehaviour.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using TestSupport::SetField;

namespace {

struct EndPanel : ::testing::Test {
    World world{TestSupport::QuietWorld({.frameTime = 0.1})};
    SharedBool gameState;
    ConstFloat delay;
    Signal win, lose;
    int wins = 0, loses = 0;
    EndPanelBehaviour& panel = world.CreateObject("EndPanel").AddComponent<EndPanelBehaviour>();

    void SetUp() override {
        delay.value = 1.5f;
        win.AddListener([this] { ++wins; });
        lose.AddListener([this] { ++loses; });
        ASSERT_TRUE(SetField(panel, "delayToShowEndPanel", AssetRef<ConstFloat>(&delay)));
        ASSERT_TRUE(SetField(panel, "OnActivateWinScreen", AssetRef<Signal>(&win)));
        ASSERT_TRUE(SetField(panel, "OnActivateLoseScreen", AssetRef<Signal>(&lose)));
        ASSERT_TRUE(SetField(panel, "gameState", AssetRef<SharedBool>(&gameState)));
    }
};

}  // namespace

TEST_F(EndPanel, AWonRunShowsOnlyTheWinScreenAfterTheDelay) {
    gameState.SetValue(true);
    panel.ShowPanel();
    world.Tick(14);  // 1.4 s
    EXPECT_EQ(wins + loses, 0);
    // Sixteen frames make 1.6 s, one frame beyond the 1.5 s delay, so rounding in the summed frame
    // times does not matter.
    world.Tick(2);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(loses, 0);
}

TEST_F(EndPanel, TheStateAtTheEndOfTheDelayDecides) {
    gameState.SetValue(true);
    panel.ShowPanel();
    world.Tick(5);
    gameState.SetValue(false);
    world.Tick(20);
    EXPECT_EQ(loses, 1);
    EXPECT_EQ(wins, 0);
}

TEST_F(EndPanel, APausedGameHoldsTheChoiceBack) {
    // The flag is left at its initial value, and the lose signal is what the test expects from it.
    panel.ShowPanel();
    world.time().SetTimeScale(0);
    // Five seconds of frames pass, over three times the delay, yet the wait runs on scaled time
    // and does not advance.
    world.Tick(50);
    EXPECT_EQ(loses, 0);
    world.time().SetTimeScale(1);
    world.Tick(16);
    EXPECT_EQ(loses, 1);
}

TEST_F(EndPanel, TwoCallsWithinTheDelayRaiseTwice) {
    panel.ShowPanel();
    world.Tick(3);
    panel.ShowPanel();
    world.Tick(20);
    EXPECT_EQ(loses, 2);
}

TEST_F(EndPanel, WithoutAGameStateItLogsAndStillShowsAScreen) {
    // An empty reference takes the place of the one wired in SetUp.
    SetField(panel, "gameState", AssetRef<SharedBool>());
    for (int i = 0; i < 20; ++i) panel.ShowPanel();
    world.Tick(20);
    EXPECT_EQ(wins + loses, 20);
    EXPECT_GT(wins, 0);  // equal odds: twenty draws all alike would be a one-in-half-a-million fluke
    EXPECT_GT(loses, 0);
    EXPECT_TRUE(world.log().Contains("gameState is not connected", LogLevel::Error));
}
