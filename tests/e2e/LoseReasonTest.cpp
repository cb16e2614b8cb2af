// The lose screen says why the run was lost and how far it got: level 1 untouched meets a bar with
// no ball to lose, level 3 untouched falls into its first gap. Read from the screen's labels in the
// real game, headless.
#include <gtest/gtest.h>

#include <fstream>
#include "GameInProcess.h"
#include "engine/core/World.h"
#include "engine/data/Signal.h"
#include "game/gameplay/LevelResult.h"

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
