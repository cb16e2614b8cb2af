/*
 * Tests how level progress is kept in the settings and turned into the next level to load. An
 * update reads the stored values once, brings the current index into the list, steps over tutorial
 * levels after the first pass, then stores the result and raises the index, which the cycle
 * collects in its loaded list. The update needs the level list first; loading the values alone
 * does not. The played count is kept beside the index and is raised by its own call.
 */
#include "LevelFixture.h"

#include <limits>

using namespace LevelTest;

namespace {

struct Store : ::testing::Test {
    std::filesystem::path dir = FreshDirectory("store");
    // Held by pointer so that a test can drop the whole world and build another on the same
    // directory; declared after dir, which it is built from.
    std::unique_ptr<Cycle> cycle = std::make_unique<Cycle>(dir, 5);
    Settings& settings() { return cycle->world.Get<Settings>(); }
    void TearDown() override {
        cycle.reset();
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

TEST_F(Store, FirstRunStartsAtLevelZeroWithOnePlayed) {
    cycle->store->levelSet = &cycle->levels;
    cycle->store->UpdatePlayerPref();
    EXPECT_EQ(cycle->currentLevel.Value(), 0);
    EXPECT_EQ(cycle->levelsPlayed.Value(), 1);
    EXPECT_EQ(settings().Get("LevelIndex", -1), 0);
    EXPECT_FALSE(settings().Has("TutorialAvailable"));  // still the first pass: never written
    EXPECT_EQ(cycle->loaded, std::vector<int>{0});
}

// A stored count wins over the index, as 12 does over 3. With none stored, the index is the count
// but at least 1, so 7 gives 7 and both 0 and -2 give 1. The index itself is passed on unrepaired,
// even -2.
TEST_F(Store, LoadingDerivesThePlayedCountFromWhatIsStored) {
    struct Case {
        int storedIndex;
        int storedPlayed;  // 0: absent
        int expectedPlayed;
    } cases[] = {{7, 0, 7}, {3, 12, 12}, {0, 0, 1}, {-2, 0, 1}};
    for (const Case& c : cases) {
        settings().Set("LevelIndex", c.storedIndex);
        if (c.storedPlayed)
            settings().Set("LevelIndexPlayed", c.storedPlayed);
        else
            settings().Delete("LevelIndexPlayed");
        cycle->store->LoadPlayerPref();
        EXPECT_EQ(cycle->currentLevel.Value(), c.storedIndex);
        EXPECT_EQ(cycle->levelsPlayed.Value(), c.expectedPlayed) << c.storedIndex << "/" << c.storedPlayed;
    }
}

// With five levels, 5 wraps to 0, ends the first pass and steps over 0 and 1 to land on 2. The
// rescan case wraps 6 to 1, which is in the list {2, 1}; stepping to 2 means looking at the list
// from its start again, and that gives 3. From 4 the skip would reach 5, so it restarts at 0, a
// tutorial level too, and ends on 1.
TEST_F(Store, UpdatesWrapAndSkipTutorialLevelsAfterTheFirstPass) {
    struct Case {
        const char* name;
        int current;
        int tutorialAvailable;  // -1: absent
        std::vector<int> tutorial;
        bool tutorialSet;
        int raised;
        int tutorialAfter;  // -1: absent
    } cases[] = {
        {"end of the first pass wraps and skips", 5, -1, {0, 1}, true, 2, 0},
        {"first pass plays tutorial levels", 3, 1, {3}, true, 3, 1},
        {"later pass without a list skips nothing", 1, 0, {}, false, 1, 0},
        {"rescan after each match", 6, 0, {2, 1}, true, 3, 0},
        {"any non-zero flag is the first pass", 0, 7, {0}, true, 0, 7},
        // Indices that would load no level recover to the top of the list.
        {"a stored -1 in the first pass starts at level 0", -1, -1, {0, 1}, true, 0, -1},
        {"a stored -5 in a later pass starts after the tutorials", -5, 0, {0, 1}, true, 2, 0},
        {"INT_MIN starts after the tutorials", std::numeric_limits<int>::min(), 0, {0, 1}, true, 2, 0},
        {"a skip past the last level starts after the tutorials", 4, 0, {4, 0}, true, 1, 0},
        {"every level a tutorial level starts at 0", 2, 0, {0, 1, 2, 3, 4}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cycle.reset();
        std::filesystem::remove_all(dir);
        cycle = std::make_unique<Cycle>(dir, 5, c.tutorial);
        if (c.tutorialAvailable >= 0) settings().Set("TutorialAvailable", c.tutorialAvailable);
        cycle->store->levelSet = &cycle->levels;
        cycle->store->SetTutorialLevels(c.tutorialSet ? &cycle->tutorialList : nullptr);
        // Loading here uses up the one read of the store, so the update below works on the index
        // set by hand instead of replacing it with the stored one.
        cycle->store->LoadPlayerPref();
        cycle->currentLevel.SetValue(c.current);
        cycle->store->UpdatePlayerPref();
        EXPECT_EQ(cycle->loaded, std::vector<int>{c.raised});
        EXPECT_EQ(cycle->currentLevel.Value(), c.raised);
        EXPECT_EQ(settings().Get("LevelIndex", -1), c.raised);
        EXPECT_EQ(settings().Get("TutorialAvailable", -1), c.tutorialAfter);
    }
}

TEST_F(Store, ASecondUpdateDoesNotReloadTheStoredValues) {
    cycle->store->levelSet = &cycle->levels;
    cycle->store->UpdatePlayerPref();
    settings().Set("LevelIndex", 4);
    cycle->currentLevel.SetValue(2);
    // The stored 4 must lose to the 2 in memory, since the first update already read the store.
    cycle->store->UpdatePlayerPref();
    EXPECT_EQ(cycle->loaded.back(), 2);
}

TEST_F(Store, CountUpdatesAreStoredUnderThePlayedKey) {
    cycle->store->levelSet = &cycle->levels;
    cycle->store->UpdatePlayerPref();
    cycle->store->UpdatePlayerTotalLevel();
    cycle->store->UpdatePlayerTotalLevel();
    EXPECT_EQ(settings().Get("LevelIndexPlayed", 0), 3);
}

TEST_F(Store, AMissingLevelListStopsBeforeAnythingIsStored) {
    EXPECT_THROW(cycle->store->UpdatePlayerPref(), NullReferenceError);  // levelSet never handed over
    EXPECT_FALSE(settings().Has("LevelIndex"));
    EXPECT_TRUE(cycle->loaded.empty());
}

TEST_F(Store, AStartAtALevelIsStoredUnderTheStoresKeysAndResumedFromThere) {
    LevelSaveManager::StoreStartAt(settings(), 3);
    EXPECT_EQ(settings().Get("LevelIndex", -1), 3);
    EXPECT_EQ(settings().Get("LevelIndexPlayed", -1), 4);
    cycle->store->levelSet = &cycle->levels;
    cycle->store->UpdatePlayerPref();
    EXPECT_EQ(cycle->currentLevel.Value(), 3);
    EXPECT_EQ(cycle->levelsPlayed.Value(), 4);
    EXPECT_EQ(cycle->loaded, std::vector<int>{3});
}

// A stored count that the game never writes (a damaged or edited store) is counted again from the
// stored index, with a warning, and counting never wraps round to a negative level number.
TEST_F(Store, StoredCountsOutsideTheSaneRangeAreRecoveredAndCountingNeverOverflows) {
    const int max = LevelSaveManager::kMaxLevelsPlayed;
    struct Case {
        int storedIndex;
        int storedPlayed;
        int expectedPlayed;  // after loading
        bool warned;
    } cases[] = {
        {2, std::numeric_limits<int>::max(), 2, true},
        {2, -5, 2, true},
        {0, std::numeric_limits<int>::min(), 1, true},
        {std::numeric_limits<int>::max(), 0, 1, false},  // no count: an index past any count starts at 1
        {3, max, max, false},
    };
    for (const Case& c : cases) {
        // The log keeps the lines of earlier cases, so a new warning is told by the count going
        // up.
        size_t warningsBefore = cycle->world.log().Count(Engine::LogLevel::Warning);
        settings().Set("LevelIndex", c.storedIndex);
        if (c.storedPlayed)
            settings().Set("LevelIndexPlayed", c.storedPlayed);
        else
            settings().Delete("LevelIndexPlayed");
        cycle->store->LoadPlayerPref();
        EXPECT_EQ(cycle->levelsPlayed.Value(), c.expectedPlayed) << c.storedIndex << "/" << c.storedPlayed;
        EXPECT_EQ(cycle->world.log().Count(Engine::LogLevel::Warning) > warningsBefore, c.warned) << c.storedPlayed;
        cycle->store->UpdatePlayerTotalLevel();
        // A count already at the limit stays there. INT_MAX is outside the range in the first
        // case, so the limit lies below it and adding 1 here cannot overflow.
        EXPECT_EQ(cycle->levelsPlayed.Value(), std::min(c.expectedPlayed + 1, max)) << c.storedPlayed;
        EXPECT_EQ(settings().Get("LevelIndexPlayed", 0), cycle->levelsPlayed.Value());
    }
}
