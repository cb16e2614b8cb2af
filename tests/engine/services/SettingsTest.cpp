/*
 * Checks an integer key-value store against real SQLite files: plain use, reopening, files that
 * cannot be used, and storage that refuses writes. Many tests put one `Settings` in a block so
 * that its destructor runs, then open another on the same folder, so that the values checked come
 * from the disk and not from memory. Damage is done before a store is constructed, because the
 * constructor is where a bad file is noticed and replaced. Raw SQLite connections prepare broken
 * or locked files, and read back what was stored without going through the store.
 */
#include "engine/services/Settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>

#include "TempDir.h"
#include "engine/core/World.h"
#include "tests/support/FaultyFolder.h"
#include "tests/support/TestWorld.h"

using Engine::Log;
using Engine::LogLevel;
using Engine::Settings;

namespace {

// Finds what recoveries have set aside, by name prefix. SQLite may leave "-wal" and "-shm"
// companions beside a database; they are skipped so that one recovery counts as one entry.
std::vector<std::filesystem::path> KeptCopies(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("settings.db.broken-") &&
            !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm"))
            kept.push_back(entry.path());
    return kept;
}

// The first value of a statement run on the file behind the store's back.
std::string QueryFile(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    // Stays in place when the statement does not compile or gives no row, so a failed query shows
    // up as a mismatch in the caller's check.
    std::string value = "(error)";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // The order matters: the column text belongs to the statement and is already copied into
    // `value`, and `sqlite3_close` refuses to close a connection that still has an open statement.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

}  // namespace

TEST(Settings, ReadsDefaultsStoresOverwritesAndDeletes) {
    TempDir dir;
    Log log(false);
    Settings settings(log, dir.path());
    EXPECT_FALSE(settings.Has("audioON"));
    EXPECT_EQ(settings.Get("audioON", 1), 1);
    // With no default given, a missing key reads as 0.
    EXPECT_EQ(settings.Get("LevelIndex"), 0);

    EXPECT_TRUE(settings.Set("audioON", 0));
    EXPECT_TRUE(settings.Has("audioON"));
    EXPECT_EQ(settings.Get("audioON", 1), 0);
    EXPECT_TRUE(settings.Set("LevelIndex", 7));
    // The smallest int, which also overwrites the 7. It is spelled as a subtraction because
    // 2147483648 does not fit in an int, so negating that literal would not give an int
    // expression.
    EXPECT_TRUE(settings.Set("LevelIndex", -2147483647 - 1));
    EXPECT_EQ(settings.Get("LevelIndex", 5), -2147483647 - 1);

    EXPECT_TRUE(settings.Delete("audioON"));
    EXPECT_FALSE(settings.Has("audioON"));
    EXPECT_EQ(settings.Get("audioON", 1), 1);
    // Deleting a key that does not exist counts as success and, as the next check shows, logs no
    // warning or error.
    EXPECT_TRUE(settings.Delete("never stored"));
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
}

TEST(Settings, ValuesSurviveReopeningAndKeysAreDataNotSql) {
    TempDir dir;
    Log log(false);
    // Keys that would break a store which pasted them into SQL or treated them as C strings. The
    // one with a NUL is built with its length, 3 + 1 + 6 = 10, because the plain literal would
    // stop after "nul".
    const std::vector<std::pair<std::string, int>> stored = {
        {"LevelIndex", 4},
        {"LevelIndexPlayed", 12},
        {"TutorialAvailable", 0},
        {"vibrationON", 1},
        {"x'); DROP TABLE settings; --", 3},
        {"with \"quotes\", % and ?1", 9},
        {std::string("nul\0inside", 10), 11},
        {"", 13},
        {"\xC3\xA9t\xC3\xA9", 14},
    };
    {
        Settings settings(log, dir.path());
        for (const auto& [key, value] : stored) ASSERT_TRUE(settings.Set(key, value)) << key;
    }
    Settings reopened(log, dir.path());
    // No pair stores -1, so a lost key cannot pass by returning the default.
    for (const auto& [key, value] : stored) EXPECT_EQ(reopened.Get(key, -1), value) << key;
    EXPECT_FALSE(reopened.Has("nul"));  // the key is the whole string, not up to the NUL
    // One row for each pair: no two keys were merged, and the key containing DROP TABLE did not
    // remove the table.
    EXPECT_EQ(QueryFile(reopened.File(), "SELECT count(*) FROM settings"), std::to_string(stored.size()));
}

TEST(Settings, FileIsWriteAheadLoggedAndCreatedWithItsFolder) {
    TempDir dir;
    Log log(false);
    Settings settings(log, dir / "nested/data");
    EXPECT_TRUE(settings.IsPersistent());
    EXPECT_EQ(settings.File(), dir / "nested/data/settings.db");
    EXPECT_TRUE(log.Contains("no stored settings"));
    settings.Set("audioON", 1);
    // Write-ahead logging is recorded in the database file itself, so a separate connection can
    // report it.
    EXPECT_EQ(QueryFile(settings.File(), "PRAGMA journal_mode"), "wal");
    // The committed write is visible to another connection while the store is still open.
    EXPECT_EQ(QueryFile(settings.File(), "SELECT value FROM settings WHERE key = 'audioON'"), "1");
}

TEST(Settings, IsReachedThroughTheWorld) {
    TempDir dir;
    Engine::World world(TestSupport::QuietWorld());
    world.AddSystem<Settings>(world.log(), dir.path());
    world.Get<Settings>().Set("TutorialAvailable", 0);
    EXPECT_EQ(world.Get<Settings>().Get("TutorialAvailable", 1), 0);
}

namespace {

// What a damaged database can look like on a phone: each is replaced, and kept for inspection.
struct Damage {
    // Serves both as the suffix of the generated test name and as the text printed when a case
    // fails.
    const char* name;
    // Creates the damage at the path where the store will look for its database. It may put a
    // folder there instead of a file.
    void (*make)(const std::filesystem::path& file);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Damage`. Without it a failing case would be printed as raw bytes.
void PrintTo(const Damage& value, std::ostream* out) { *out << value.name; }

// There is no SQLite header in these bytes, so SQLite does not accept the file as a database at
// all.
void GarbageFile(const std::filesystem::path& file) { WriteFile(file, std::string(5000, 'x')); }

// A database of 2000 keys (several pages), written in one transaction, then damaged.
void FilledThen(const std::filesystem::path& file, const std::function<void(std::string&)>& damage) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The recursive query counts from 0 to 1999 and stores each number under its own key, so
    // "key1" holds 1. The recovery test relies on that to tell a salvaged value from an invented
    // one.
    sqlite3_exec(db,
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT ROWID;"
                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
                 "INSERT INTO settings SELECT 'key' || i, i FROM n;",
                 nullptr, nullptr, nullptr);
    // Closed before the bytes are read, so that the file is complete and no connection is open
    // while it is rewritten.
    sqlite3_close(db);
    std::string bytes = ReadFile(file);
    // The file must reach past the first 16384 bytes, otherwise `DamagedPages` would overwrite
    // everything after the first page.
    ASSERT_GT(bytes.size(), 4096u * 4);
    damage(bytes);
    WriteFile(file, bytes);
}

void DamagedPages(const std::filesystem::path& file) {
    FilledThen(file, [](std::string& bytes) {
        // Overwrites bytes 4096 to 16383, which are pages two to four at SQLite's default page
        // size. The first page, with the header and the schema, stays intact, so the file still
        // looks like a database when opened.
        for (size_t i = 4096; i < 4096 * 4 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
    });
}

void TruncatedFile(const std::filesystem::path& file) {
    // The header still states the full page count, but two thirds of the file are gone.
    FilledThen(file, [](std::string& bytes) { bytes.resize(bytes.size() / 3); });
}

void WrongSchema(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // A sound database whose table has other columns than the store's. Its "LevelIndex" row must
    // not be carried over, which the recovery test checks with `Has`.
    sqlite3_exec(db, "CREATE TABLE settings(name TEXT, amount REAL); INSERT INTO settings VALUES('LevelIndex', 2.5)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void FolderInItsPlace(const std::filesystem::path& file) {
    // The file inside makes the folder recognisable after it has been moved aside.
    std::filesystem::create_directories(file);
    WriteFile(file / "inside", "x");
}

}  // namespace

class SettingsRecovery : public ::testing::TestWithParam<Damage> {};

TEST_P(SettingsRecovery, ReportsMovesAsideAndStartsAFreshDatabase) {
    TempDir dir;
    std::filesystem::path file = dir / Settings::kFileName;
    GetParam().make(file);
    // Recorded before the store opens, because recovery puts a new database at this path. A folder
    // has no bytes to compare, so its case looks for the file inside instead.
    bool wasFolder = std::filesystem::is_directory(file);
    std::string original = wasFolder ? "" : ReadFile(file);

    Log log(false);
    {
        Settings settings(log, dir.path());
        EXPECT_TRUE(log.Contains("cannot be used", LogLevel::Error));
        EXPECT_TRUE(log.Contains("kept as", LogLevel::Warning));
        EXPECT_TRUE(settings.IsPersistent());
        // What the damaged file still gave is kept as it was; nothing else is made up.
        if (settings.Has("key1")) { EXPECT_EQ(settings.Get("key1"), 1); }
        // No damage case holds a usable "LevelIndex": the filled databases contain only numbered
        // keys, and the one with the wrong schema has it under another column.
        EXPECT_FALSE(settings.Has("LevelIndex"));
        EXPECT_TRUE(settings.Set("audioON", 0));
    }
    std::vector<std::filesystem::path> kept = KeptCopies(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    // What was set aside must be the damaged item unchanged: the same bytes for a file, the same
    // content for a folder.
    if (wasFolder)
        EXPECT_TRUE(std::filesystem::exists(kept[0] / "inside"));
    else
        EXPECT_EQ(ReadFile(kept[0]), original);

    // A new log, so that the error count covers the reopening alone and not the recovery above.
    Log again(false);
    Settings reopened(again, dir.path());
    EXPECT_EQ(reopened.Get("audioON", 1), 0);
    EXPECT_EQ(again.Count(LogLevel::Error), 0u);
}

// The last argument names each case after its damage. GoogleTest accepts only letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Damages, SettingsRecovery,
                         ::testing::Values(Damage{"Garbage", GarbageFile}, Damage{"DamagedPages", DamagedPages},
                                           Damage{"Truncated", TruncatedFile}, Damage{"WrongSchema", WrongSchema},
                                           Damage{"FolderInItsPlace", FolderInItsPlace}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, SecondRecoveryKeepsBothBrokenCopies) {
    TempDir dir;
    Log log(false);
    GarbageFile(dir / Settings::kFileName);
    { Settings first(log, dir.path()); }
    // Overwrites the fresh database that the first recovery made, so the second store has to
    // recover again.
    GarbageFile(dir / Settings::kFileName);
    { Settings second(log, dir.path()); }
    // Both recoveries happen in the same folder, so the second copy needs a name of its own.
    // Replacing the first copy would leave a count of 1.
    EXPECT_EQ(KeptCopies(dir.path()).size(), 2u);
}

TEST(Settings, KeepsValuesInMemoryWhenNoFileCanBeWritten) {
    TempDir dir;
    // A regular file in the middle of the path stops the folder from being created even for root,
    // whom permission bits would not stop.
    WriteFile(dir / "blocker", "a file where the data folder should be");
    Log log(false);
    {
        Settings settings(log, dir / "blocker/data");
        EXPECT_FALSE(settings.IsPersistent());
        EXPECT_TRUE(log.Contains("last only for this run", LogLevel::Error));
        EXPECT_TRUE(settings.Set("vibrationON", 0));
        EXPECT_EQ(settings.Get("vibrationON", 1), 0);
        EXPECT_EQ(settings.HeldChanges(), 1u);
    }
    // Looked for after the block, once the destructor has had its last chance to store the held
    // change.
    EXPECT_TRUE(log.Contains("1 change could not be stored", LogLevel::Error));
}

namespace {

// A database with the progress of a player at level 5 who has played 9 levels.
void StoreProgress(const std::filesystem::path& dir) {
    // The store is local, so the file is closed before the caller fills the disk or makes the
    // folder read-only.
    Log log(false);
    Settings settings(log, dir);
    ASSERT_TRUE(settings.Set("LevelIndex", 4));
    ASSERT_TRUE(settings.Set("LevelIndexPlayed", 9));
}

// Counts lines, not occurrences: a line that contains the text twice adds 1.
size_t Lines(const Log& log, const std::string& text) {
    size_t count = 0;
    for (const Engine::LogLine& line : log.Lines()) count += line.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

}  // namespace

// A full disk (or storage that fails) is not a damaged file: the progress is read and kept, and
// what changes waits in memory until the disk has room again.
TEST(SettingsFaults, AFullDiskAtStartKeepsTheFileAndStoresHeldChangesOnceThereIsRoom) {
    FaultyFolder dir;
    StoreProgress(dir.path());
    dir.Fill();
    Log log(false);
    {
        Settings settings(log, dir.path());
        SCOPED_TRACE(dir.Kind());
        EXPECT_TRUE(KeptCopies(dir.path()).empty()) << "a good database was moved aside";
        EXPECT_EQ(settings.Get("LevelIndex"), 4);
        EXPECT_EQ(settings.Get("LevelIndexPlayed"), 9);
        // Being able to read the old values is not enough to be persistent; the store must also be
        // able to write.
        EXPECT_FALSE(settings.IsPersistent());
        EXPECT_TRUE(settings.Set("LevelIndex", 5));
        EXPECT_TRUE(settings.Set("audioON", 0));
        EXPECT_TRUE(settings.Delete("LevelIndexPlayed"));
        EXPECT_EQ(settings.Get("LevelIndex"), 5);
        EXPECT_FALSE(settings.Has("LevelIndexPlayed"));
        // Two writes and one deletion. The deletion has to be held as well, or the key would come
        // back from the file later.
        EXPECT_EQ(settings.HeldChanges(), 3u);
        EXPECT_EQ(Lines(log, "retried at each change"), 1u) << "said once, not at every change";

        dir.Restore();
        // Restoring the folder does not store anything by itself; this change sets off the retry.
        // It is the fourth after the three already held, hence the 4 in the message.
        EXPECT_TRUE(settings.Set("vibrationON", 1));
        EXPECT_TRUE(settings.IsPersistent());
        EXPECT_EQ(settings.HeldChanges(), 0u);
        EXPECT_TRUE(log.Contains("the 4 changes held in memory are stored"));
    }
    Log again(false);
    Settings reopened(again, dir.path());
    EXPECT_EQ(reopened.Get("LevelIndex"), 5);
    EXPECT_EQ(reopened.Get("audioON", 1), 0);
    EXPECT_EQ(reopened.Get("vibrationON"), 1);
    EXPECT_FALSE(reopened.Has("LevelIndexPlayed"));
    EXPECT_EQ(again.Count(LogLevel::Error), 0u);
}

TEST(SettingsFaults, ADiskThatFillsDuringTheRunKeepsEveryValue) {
    FaultyFolder dir;
    StoreProgress(dir.path());
    Log log(false);
    {
        Settings settings(log, dir.path());
        ASSERT_TRUE(settings.IsPersistent());
        // Fill the write-ahead log's first pages while there is room, so the limit lands on it.
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(settings.Set("padding" + std::to_string(i), i));
        dir.Fill();
        std::string wide(3000, 'k');  // a new page in the log for every write
        EXPECT_TRUE(settings.Set(wide + "1", 1));
        EXPECT_TRUE(settings.Set(wide + "2", 2));
        SCOPED_TRACE(dir.Kind());
        // Whether the held changes are already stored depends on the room that closing the
        // file's log gave back; none of them is lost either way.
        EXPECT_EQ(settings.Get("LevelIndex"), 4);
        EXPECT_EQ(settings.Get(wide + "2"), 2);
        EXPECT_EQ(Lines(log, "retried at each change"), 1u);
        // Must happen before the block ends, because the destructor makes the last attempt to
        // store what is held.
        dir.Restore();
    }
    Log again(false);
    Settings reopened(again, dir.path());
    EXPECT_EQ(reopened.Get(std::string(3000, 'k') + "1"), 1) << "the destructor's retry stores what was held";
    EXPECT_EQ(reopened.Get("padding49"), 49);
    EXPECT_EQ(reopened.Get("LevelIndexPlayed"), 9);
}

TEST(SettingsFaults, AReadOnlyFolderWithAValidDatabaseIsRead) {
    FaultyFolder dir;
    StoreProgress(dir.path());
    if (!dir.ReadOnly()) GTEST_SKIP() << "root without mounts: permission bits do not stop writes";
    Log log(false);
    {
        Settings settings(log, dir.path());
        EXPECT_EQ(settings.Get("LevelIndex"), 4);
        EXPECT_EQ(settings.Get("LevelIndexPlayed"), 9);
        EXPECT_TRUE(settings.Set("LevelIndex", 6));
        EXPECT_EQ(settings.Get("LevelIndex"), 6);
        EXPECT_FALSE(log.Contains("replacing it"));
        // The two values are those written by `StoreProgress`. Reading them does not need a
        // writable folder.
        EXPECT_TRUE(log.Contains("the file is kept, 2 stored values read", LogLevel::Error));
    }
    EXPECT_TRUE(log.Contains("1 change could not be stored", LogLevel::Error));
    // Made writable only after the store has closed, so the change to 6 was never written and the
    // reopened store still reads 4.
    dir.Restore();
    EXPECT_TRUE(KeptCopies(dir.path()).empty());
    Settings reopened(log, dir.path());
    EXPECT_EQ(reopened.Get("LevelIndex"), 4);
}

TEST(Settings, LeavesADatabaseLockedByAnotherProcessWhereItIs) {
    TempDir dir;
    std::filesystem::path file = dir / Settings::kFileName;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The table and its row are committed on their own before `BEGIN EXCLUSIVE`. The transaction
    // is then left open, which keeps other connections from reading or writing the file.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                           "INSERT INTO settings VALUES('LevelIndex', 5); BEGIN EXCLUSIVE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    Log log(false);
    {
        Settings settings(log, dir.path());  // waits kBusyTimeoutMs for the lock
        EXPECT_FALSE(settings.IsPersistent());
        EXPECT_TRUE(log.Contains("is in use", LogLevel::Error));
        EXPECT_TRUE(KeptCopies(dir.path()).empty());
    }
    // Ends the transaction and releases the lock, so the next store can open the same file and
    // find the 5 in place.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Settings later(log, dir.path());
    EXPECT_EQ(later.Get("LevelIndex"), 5);
}
