#pragma once
// Stored settings: a persistent map from string keys to ints, kept in an SQLite database
// ("settings.db") in the data directory (see DataDirectory.h). The game's keys are "LevelIndex",
// "LevelIndexPlayed", "TutorialAvailable", "audioON" and "vibrationON".
//
// Promises:
// - Get gives the stored value, or the caller's default when the key is absent.
// - Set and Delete are durable when they return true: each is its own committed transaction in a
//   write-ahead-logged database with synchronous=FULL, so neither a killed process nor a power cut
//   loses it (docs/services.md says why FULL and not NORMAL).
// - Keys only ever reach SQLite as bound parameters of prepared statements.
// - A missing database is created. A corrupt or unreadable one is reported in the log, moved aside
//   (renamed "settings.db.broken-<UTC time>", kept for inspection) and replaced by a fresh one. When
//   no file can be written at all the values live in memory for this run, and the log says so.
// - A failed read or write is logged and the game goes on: a read then gives the default, a write
//   returns false.
// Costs: a read is one indexed lookup (microseconds). A write waits for an fsync of the log (a
// fraction of a millisecond to a few): writes belong to moments like a level end or a flip of one
// of the pause menu's switches, not to every frame. Main thread only.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/System.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class Settings final : public System {
public:
    static constexpr const char* kFileName = "settings.db";
    // How long a statement waits for another process's lock before it fails (and, when opening,
    // before the store gives up on the file for this run, leaving it where it is).
    static constexpr int kBusyTimeoutMs = 250;

    // Opens (or creates, or recovers) `directory`/settings.db; the directory is created if needed.
    Settings(Log& log, std::filesystem::path directory);
    ~Settings() override;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int Get(std::string_view key, int defaultValue = 0) const;
    bool Has(std::string_view key) const;
    // True once the value is committed to the database.
    bool Set(std::string_view key, int value);
    // True once the key is gone from the database (also when it was never there).
    bool Delete(std::string_view key);

    const std::filesystem::path& File() const { return _file; }
    // False when no database file could be written and the values only last for this run.
    bool IsPersistent() const { return _persistent; }

private:
    enum Query { SelectValue, Upsert, Remove, QueryCount };

    // SQLITE_OK when `location` is open, checked and ready; otherwise the error's primary code.
    int TryOpen(const std::string& location, std::string& problem);
    void Close();
    std::filesystem::path MoveAside() const;
    // Looks `key` up; false when it is absent or the read failed (logged).
    bool Lookup(std::string_view key, int& value) const;
    // Runs `query` with `key` bound as ?1 and `value` as ?2; false when it failed (logged).
    bool Change(Query query, std::string_view key, int value);
    void ReportFailure(const char* action, std::string_view key) const;

    Log& _log;
    std::filesystem::path _file;
    bool _persistent = false;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _statements[QueryCount] = {};
};

}  // namespace Engine
