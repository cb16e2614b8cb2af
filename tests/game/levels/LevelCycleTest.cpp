/*
 * Drives the level cycle through its director and compares the level indices it loads with the
 * expected order. A test raises a next-level or reload request, ticks the world so that the load
 * can finish, and reads what the cycle recorded. Progress lives in a settings folder that outlasts
 * each cycle within a test, so building a second cycle on the same folder acts as restarting the
 * game.
 */
#include "LevelFixture.h"

using namespace LevelTest;

namespace {

// Holds only the folder. Each cycle is local to a test body or to Play, so it is gone before
// TearDown deletes the files.
struct Director : ::testing::Test {
    std::filesystem::path dir = FreshDirectory("director");
    void TearDown() override { std::filesystem::remove_all(dir); }
};

// Plays one "process": starts the cycle, then wins `wins` levels in a row.
std::vector<int> Play(const std::filesystem::path& dir, int wins) {
    Cycle cycle(dir, 5, {0, 1});
    LevelManagerDebugger& director = cycle.AddDirector();
    cycle.world.Tick(3);
    for (int i = 0; i < wins; ++i) {
        director.NextLevelRaise();
        // Replacing a level takes several frames: the old one goes at the end of the request's
        // frame, the new one appears in the next, and the loaded signal follows a frame later.
        cycle.world.Tick(3);
    }
    return cycle.loaded;
}

}  // namespace

TEST_F(Director, StartRequestsTheStoredLevelAndLoadsIt) {
    Cycle cycle(dir, 5);
    cycle.AddDirector();
    cycle.world.Tick(3);
    EXPECT_EQ(cycle.loaded, std::vector<int>{0});
    EXPECT_EQ(cycle.LiveLevelName(), "Level0");
    ASSERT_EQ(cycle.loadedFrames.size(), 1u);
}

TEST_F(Director, TheSequenceWrapsSkipsTutorialsAndSurvivesRestarts) {
    std::vector<int> sequence;
    for (int session = 0; session < 3; ++session) {  // three runs of the game on one database
        std::vector<int> played = Play(dir, 3);
        // Every run resumes at the level it stopped at: its first load repeats the last one.
        if (!sequence.empty()) {
            EXPECT_EQ(played.front(), sequence.back());
            played.erase(played.begin());
        }
        sequence.insert(sequence.end(), played.begin(), played.end());
    }
    // The sessions load 0 1 2 3, then 3 4 2 3 twice; dropping each repeated first load leaves ten
    // entries. Levels 0 and 1 appear only before the first wrap.
    EXPECT_EQ(sequence, (std::vector<int>{0, 1, 2, 3, 4, 2, 3, 4, 2, 3}));
    Cycle last(dir, 5);
    // The count starts at 1 and each of the nine wins adds one; resuming a session adds nothing.
    EXPECT_EQ(last.world.Get<Settings>().Get("LevelIndexPlayed", 0), 10);
}

TEST_F(Director, ReloadKeepsTheLevelAndTheCount) {
    Cycle cycle(dir, 5);
    LevelManagerDebugger& director = cycle.AddDirector();
    cycle.world.Tick(3);
    director.NextLevelRaise();
    cycle.world.Tick(3);
    director.ReloadLevelRaise();
    cycle.world.Tick(3);
    EXPECT_EQ(cycle.loaded, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(cycle.levelsPlayed.Value(), 2);
}

TEST_F(Director, AForcedLevelCountsOnlyWhenTheStoreHadLoaded) {
    {
        Cycle cycle(dir, 5);
        cycle.AddDirector(true, 4);
        cycle.world.Tick(3);
        EXPECT_EQ(cycle.loaded, std::vector<int>{0});  // the first update reloaded the stored index
    }
    Cycle cycle(dir, 5);
    // With the values already loaded, the director's first request does not read the stored index
    // again, so the forced 4 is kept.
    cycle.store->LoadPlayerPref();
    cycle.AddDirector(true, 4);
    cycle.world.Tick(3);
    EXPECT_EQ(cycle.loaded, std::vector<int>{4});
}

TEST_F(Director, TurningSkippingOffPlaysTheTutorialLevelsAgain) {
    Cycle cycle(dir, 3, {0});
    LevelManagerDebugger& director = cycle.AddDirector();
    cycle.world.Tick(3);
    director.SetSkipLevels(false);
    EXPECT_FALSE(director.SkipLevels());
    for (int i = 0; i < 3; ++i) {
        director.NextLevelRaise();
        cycle.world.Tick(3);
    }
    EXPECT_EQ(cycle.loaded, (std::vector<int>{0, 1, 2, 0}));
    director.SetSkipLevels(true);
    // Two requests without a tick between them still advance the index twice, from 0 past 1 to 2.
    director.NextLevelRaise();
    director.NextLevelRaise();
    cycle.world.Tick(3);
    EXPECT_EQ(cycle.loaded.back(), 2);
}
