#pragma once
// Stored settings: a persistent map from string keys to ints, kept in an SQLite database
// ("settings.db") in the data directory (see DataDirectory.h). The game's keys are "LevelIndex",
// "LevelIndexPlayed", "TutorialAvailable", "audioON" and "vibrationON".
//
// Promises:
// - Get gives the stored value, or the caller's default when the key is absent.
// - A Set or Delete that reaches the file is durable when it returns: each is its own committed
//   transaction in a write-ahead-logged database with synchronous=FULL, so neither a killed process
//   nor a power cut loses it (docs/services.md says why FULL and not NORMAL).
// - Keys only ever reach SQLite as bound parameters of prepared statements.
// - A missing database is created. Only a damaged file (not a database, corrupt, failing
//   `PRAGMA integrity_check`, or without the settings table) is reported in the log, moved aside
//   (renamed "settings.db.broken-<UTC time>", kept for inspection) and replaced by a fresh one that
//   holds whatever values could still be read from it.
// - A database (or the whole data folder) removed while the game runs is made again at the next
//   change, or when the store closes, with every value the store holds; the log says so once.
// - A file that cannot be written (a full disk, a read-only folder or file, a lock held by another
//   process, failing storage) stays where it is. What can be read from it is read, changes are
//   held in memory and retried at each later change and when the store closes; the log says so
//   once, and again when the held changes are stored.
// - A failed read is logged and gives the default.
// Costs: a read is one indexed lookup (microseconds). A write waits for an fsync of the log (a
// fraction of a millisecond to a few): writes belong to moments like a level end or a flip of one
// of the pause menu's switches, not to every frame. While changes are held, each change also
// retries opening the file (about a millisecond, or kBusyTimeoutMs when another process holds it).
// Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/System.h"

namespace Engine {

class SettingsDatabase;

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
    // True once the value is committed to the database, or held in memory while the file cannot
    // be written.
    bool Set(std::string_view key, int value);
    // True once the key is gone (also when it was never there), as Set says.
    bool Delete(std::string_view key);

    const std::filesystem::path& File() const { return _file; }
    // False while changes are held in memory because the file cannot be written.
    bool IsPersistent() const { return _onFile; }
    // Keys changed since the file last took a write.
    size_t HeldChanges() const { return _held.size(); }
    // Writes the held changes to the file in one transaction, if it can be opened for writing
    // again; true when nothing is held any more. Each change and the destructor call it.
    bool RetryHeldChanges();

private:
    // Damaged, unwritable or writable: which way the file at `_file` goes when it opens.
    void OpenExisting(int code, const std::string& problem);
    // Goes on with a database in memory holding `values`, where changes wait for the file; the
    // log hears `why` once.
    void HoldInMemory(const std::map<std::string, std::optional<int>, std::less<>>& values, const std::string& why);
    bool Change(std::string_view key, std::optional<int> value);
    // A new database at `_file` (its folder made again) holding `values`; when it cannot be made,
    // they are held in memory, every one of them, for the retries to write.
    void CreateWith(const std::map<std::string, std::optional<int>, std::less<>>& values);
    // The file (or its folder) is gone while the store is on it: someone cleared the game's data.
    bool Vanished() const;
    // Moves what the store holds into a new file at the same place; said once in the log.
    void RecreateVanished();
    std::filesystem::path MoveAside() const;

    Log& _log;
    std::filesystem::path _file;
    std::unique_ptr<SettingsDatabase> _store;
    bool _onFile = false;
    bool _toldHolding = false;
    std::map<std::string, std::optional<int>, std::less<>> _held;
};

}  // namespace Engine
