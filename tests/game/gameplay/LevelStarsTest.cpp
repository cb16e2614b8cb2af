// The rating of a won run and the best rating kept per level in the stored settings.
#include "game/gameplay/LevelStars.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "tests/engine/services/TempDir.h"

namespace {

size_t Warnings(const Engine::Log& log, const std::string& text) {
    size_t count = 0;
    for (const Engine::LogLine& line : log.Lines())
        count += line.level == Engine::LogLevel::Warning && line.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

}  // namespace

TEST(LevelStars, OneForTheHoopOneForTheTargetOneForEveryBall) {
    struct Case {
        RunCount run;
        int stars;
    } cases[] = {
        {{0, 11, 16}, 1},   // won with nothing carried
        {{10, 11, 16}, 1},  // one short
        {{11, 11, 16}, 2},  // the target exactly
        {{15, 11, 16}, 2},  // over it, one ball lost
        {{16, 11, 16}, 3},  // every ball
        {{0, 0, 0}, 2},     // a target of 0 is met; a level without balls has no third star
        {{5, 8, 5}, 2},     // every ball of a level whose target is out of reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.run.carried << "/" << c.run.requested << " of " << c.run.total);
        EXPECT_EQ(LevelStars::For(c.run), c.stars);
    }
}

TEST(LevelStars, EachLevelKeepsItsBestRatingAcrossLaunches) {
    TempDir dir;
    {
        Engine::Log log(false);
        Engine::Settings settings(log, dir.path());
        LevelStars stars(settings, log);
        EXPECT_EQ(stars.Best(0), 0) << "never won";
        EXPECT_EQ(stars.Record(0, 2), 2);
        EXPECT_EQ(stars.Record(0, 1), 2) << "a worse run keeps the best";
        EXPECT_EQ(stars.Record(4, 3), 3);
        EXPECT_EQ(settings.Get("LevelStars1"), 2);
        EXPECT_EQ(settings.Get("LevelStars5"), 3);
        EXPECT_FALSE(settings.Has("LevelStars2"));
    }
    Engine::Log log(false);
    Engine::Settings settings(log, dir.path());
    LevelStars stars(settings, log);
    EXPECT_EQ(stars.Best(0), 2);
    EXPECT_EQ(stars.Best(4), 3);
    EXPECT_EQ(stars.Best(1), 0);
}

TEST(LevelStars, AStoredValueThatIsNoRatingReadsAsNoneWithAWarningAndTheNextWinMendsIt) {
    for (int bad : {-1, 4, 1000, -2147483647 - 1}) {
        SCOPED_TRACE(bad);
        TempDir dir;
        Engine::Log log(false);
        Engine::Settings settings(log, dir.path());
        settings.Set("LevelStars3", bad);
        LevelStars stars(settings, log);
        EXPECT_EQ(stars.Best(2), 0);
        EXPECT_EQ(Warnings(log, "LevelStars3"), 1u);
        EXPECT_EQ(stars.Record(2, 1), 1) << "even a one-star run beats a bad value";
        EXPECT_EQ(settings.Get("LevelStars3"), 1);
    }
}
