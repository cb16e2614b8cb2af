// The stored data against what a phone's owner or its storage does behind the game's back: a
// database damaged where SQLite's quick check does not look, and the data folder removed while
// the game runs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <sstream>

#include "TempDir.h"
#include "engine/services/Analytics.h"
#include "engine/services/Settings.h"

using Engine::Analytics;
using Engine::Log;
using Engine::LogLevel;
using Engine::Settings;

namespace {

size_t Lines(const Log& log, const std::string& text) {
    size_t count = 0;
    for (const Engine::LogLine& line : log.Lines()) count += line.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

void StoreProgress(const std::filesystem::path& dir) {
    Log log(false);
    Settings settings(log, dir);
    ASSERT_TRUE(settings.Set("LevelIndex", 2));
    ASSERT_TRUE(settings.Set("LevelIndexPlayed", 3));
    ASSERT_TRUE(settings.Set("TutorialAvailable", 0));
    ASSERT_TRUE(settings.Set("audioON", 1));
}

}  // namespace

// One byte of a key changed: the table's keys are out of order, so a lookup of "LevelIndex" no
// longer finds it, yet every page reads and `PRAGMA quick_check` says "ok".
TEST(SettingsDamage, AKeyOutOfOrderIsFoundSetAsideAndWhatCanBeReadIsKept) {
    TempDir dir;
    StoreProgress(dir.path());
    std::filesystem::path file = dir / Settings::kFileName;
    std::string bytes = ReadFile(file);
    size_t at = bytes.find("TutorialAvailable");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'A';
    WriteFile(file, bytes);

    Log log(false);
    {
        Settings settings(log, dir.path());
        EXPECT_TRUE(log.Contains("cannot be used", LogLevel::Error));
        EXPECT_TRUE(log.Contains("4 stored values could still be read", LogLevel::Warning));
        EXPECT_TRUE(log.Contains("kept as", LogLevel::Warning));
        EXPECT_EQ(settings.Get("LevelIndex", -1), 2) << "the player resumes at level 3, not 1";
        EXPECT_EQ(settings.Get("LevelIndexPlayed", -1), 3);
        EXPECT_TRUE(settings.IsPersistent());
    }
    Log again(false);
    Settings reopened(again, dir.path());
    EXPECT_EQ(reopened.Get("LevelIndex", -1), 2);
    EXPECT_EQ(again.Count(LogLevel::Error), 0u) << "the new database is sound";
    EXPECT_EQ(again.Count(LogLevel::Warning), 0u);
}

// Removed while the game runs (the owner cleared the app's data): the values come back in a new
// database at the same place, at the next change or when the store closes; said once.
TEST(SettingsDamage, ARemovedDataFolderIsMadeAgainWithEveryValue) {
    for (bool changeAfter : {true, false}) {
        TempDir dir;
        std::filesystem::path data = dir / "data";
        Log log(false);
        {
            Settings settings(log, data);
            ASSERT_TRUE(settings.Set("LevelIndex", 4));
            std::filesystem::remove_all(data);
            if (changeAfter) {
                EXPECT_TRUE(settings.Set("LevelIndexPlayed", 9));
                EXPECT_TRUE(settings.Set("audioON", 0));
                EXPECT_TRUE(std::filesystem::exists(data / Settings::kFileName));
            }
        }
        EXPECT_EQ(Lines(log, "was removed while the game ran"), 1u) << changeAfter;
        Log again(false);
        Settings reopened(again, data);
        EXPECT_EQ(reopened.Get("LevelIndex", -1), 4) << changeAfter;
        EXPECT_EQ(reopened.Get("LevelIndexPlayed", -1), changeAfter ? 9 : -1);
        EXPECT_EQ(reopened.Get("audioON", -1), changeAfter ? 0 : -1);
    }
}

TEST(AnalyticsDamage, ARemovedDataFolderIsMadeAgainAndNoEventIsLost) {
    for (Engine::AnalyticsWriter writer : {Engine::AnalyticsWriter::Thread, Engine::AnalyticsWriter::Inline}) {
        TempDir dir;
        std::filesystem::path data = dir / "data";
        Log log(false);
        {
            Analytics analytics(log, data, writer);
            analytics.Initialize();
            analytics.NewProgressionEvent(Engine::ProgressionStatus::Start, "Level 001");
            analytics.Flush();
            std::filesystem::remove_all(data);
            for (int i = 2; i <= 4; ++i)
                analytics.NewProgressionEvent(Engine::ProgressionStatus::Complete, fmt::format("Level {:03}", i));
        }
        std::istringstream outbox(ReadFile(data / Analytics::kOutboxName));
        std::vector<std::string> levels;
        for (std::string line; std::getline(outbox, line);)
            levels.push_back(nlohmann::json::parse(line)["progression01"]);
        EXPECT_EQ(levels, (std::vector<std::string>{"Level 002", "Level 003", "Level 004"}));
        EXPECT_EQ(Lines(log, "was removed while the game ran"), 1u);
        EXPECT_FALSE(log.Contains("lost", LogLevel::Error));
    }
}
