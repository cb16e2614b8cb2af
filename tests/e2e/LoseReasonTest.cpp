// The lose screen says why the run was lost and how far it got: level 1 untouched meets a bar with
// no ball to lose, level 3 untouched falls into its first gap. Read from the screen's labels in the
// real game, headless.
#include <gtest/gtest.h>

#include <fstream>
#include "GameInProcess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/Item.h"
#include "game/gameplay/LevelResult.h"
#include "game/track/PlayerController.h"

using namespace Engine;

TEST(LoseReason, TheLoseScreenNamesTheCauseAndTheShareOfTheTrackRun) {
    struct Case {
        int level;
        const char* reason;
        int minPercent, maxPercent;
    } cases[] = {{1, "HIT WITH NO BALL LEFT", 5, 40}, {3, "FELL INTO A GAP", 5, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        RunOptions options = E2E::HeadlessAt(c.level, 900);
        E2E::ScratchFolder script("lose-reason-script");
        std::filesystem::create_directories(script.path);
        options.inputFile = (script.path / "none.txt").string();
        std::ofstream(options.inputFile) << "# no taps\n";
        E2E::GameInProcess game(options, "lose-reason");
        World& world = game.world();
        bool shown = false;
        world.FindAsset<Signal>("OnActivateLoseScreen")->AddListener([&] { shown = true; });
        game.shell.stopWhen = [&] { return shown; };
        game.shell.Run();
        ASSERT_TRUE(shown);
        LevelResult* result = world.FindObjectOfType<LevelResult>(true);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->reasonLabel->text, c.reason);
        const std::string& progress = result->progressLabel->text;
        int percent = std::atoi(progress.c_str());
        EXPECT_GE(percent, c.minPercent) << progress;
        EXPECT_LE(percent, c.maxPercent) << progress;
        EXPECT_NE(progress.find("% OF THE WAY"), std::string::npos) << progress;
    }
}

TEST(LoseReason, ARunnerThatHasLostCollectsNoMoreBalls) {
    // Level 1 untouched meets a bar with no ball to lose. Right after the loss a free ball is put
    // where the runner's body is, as one the runner slides into while it falls: it stays free.
    RunOptions options = E2E::HeadlessAt(1, 900);
    E2E::ScratchFolder script("lost-collects-script");
    std::filesystem::create_directories(script.path);
    options.inputFile = (script.path / "none.txt").string();
    std::ofstream(options.inputFile) << "# no taps\n";
    E2E::GameInProcess game(options, "lost-collects");
    World& world = game.world();
    auto* count = world.FindAsset<SharedInt>("collectedItemsCount");
    ASSERT_NE(count, nullptr);
    long long lostAt = -1, collectedAfter = 0;
    world.FindAsset<Signal>("OnLevelFail")->AddListener([&] { lostAt = world.time().FrameCount(); });
    world.FindAsset<ObjectSignal>("onItemCollected")->AddListener([&](Handle<GameObject>) {
        if (lostAt >= 0) ++collectedAfter;
    });
    Item* bait = nullptr;
    game.shell.stopWhen = [&] {
        if (lostAt < 0) return false;
        if (!bait) {
            for (Item* item : world.FindObjectsOfType<Item>())
                if (item->GetComponent<Collider>()->IsEnabled()) bait = item;
            if (!bait) return true;
        }
        // Held on the body for a few frames, whatever the runner does.
        if (PlayerController* runner = world.FindObjectOfType<PlayerController>(true))
            if (Transform* hips = runner->transform().Find("Character/hips"))
                bait->transform().SetPosition(hips->Position());
        return world.time().FrameCount() > lostAt + 15;
    };
    game.shell.Run();
    ASSERT_GE(lostAt, 0) << "level 1 untouched is lost at its first bar";
    ASSERT_NE(bait, nullptr) << "a free ball is left on the track";
    EXPECT_EQ(collectedAfter, 0);
    EXPECT_EQ(count->Value(), 0);
}
