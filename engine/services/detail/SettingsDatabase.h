#pragma once
// Internal to engine/services; game and app code include Settings.h instead.
// One open settings database (a file, or ":memory:") with the table and its three statements
// prepared: what Settings reads and writes through. Keys only ever reach SQLite as bound
// parameters. Move-only; closing checkpoints the write-ahead log.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class SettingsDatabase {
public:
    // Key to value; an empty value stands for a deletion.
    using Changes = std::map<std::string, std::optional<int>, std::less<>>;

    SettingsDatabase() = default;
    ~SettingsDatabase();
    SettingsDatabase(SettingsDatabase&& other) noexcept;
    SettingsDatabase& operator=(SettingsDatabase&& other) noexcept;

    // Opens `location` for reading and writing (created when missing), checks every page, switches
    // it to WAL with synchronous=FULL, creates the table and prepares the statements. SQLITE_OK, or
    // SQLite's primary error code with `problem` saying what went wrong.
    int Open(const std::string& location, int busyTimeoutMs, std::string& problem);
    // Reads every stored pair of `file` without writing to it or beside it: read-only, or, when
    // even that cannot open it (a WAL database in a folder where no -shm file can be made), as an
    // immutable file, unless `respectLocks` (another process may be writing it). SQLITE_OK or the
    // error, with `problem`.
    static int ReadFile(const std::filesystem::path& file, int busyTimeoutMs, bool respectLocks, Changes& values,
                        std::string& problem);
    // What a damaged `file` still gives, read without checking it and without writing beside it:
    // the pairs it yields before the first row that cannot be read. The number read.
    static size_t Salvage(const std::filesystem::path& file, Changes& values);
    // Whether an error code from Open or ReadFile means the file itself is damaged (not a
    // database, corrupt, or without the settings table as the store writes it), rather than the
    // disk, the folder or another process being in the way.
    static bool IsDamage(int code);

    // SQLITE_ROW with `value`, SQLITE_DONE when the key is absent, else the error.
    int Lookup(std::string_view key, int& value) const;
    // SQLITE_DONE once committed, else the error. An empty `value` deletes the key.
    int Change(std::string_view key, std::optional<int> value);
    // Applies every change in one transaction: true when all of them are committed, else none is.
    bool Apply(const Changes& changes);
    // Every stored pair.
    int ReadAll(Changes& values) const;
    const char* ErrorMessage() const;

private:
    enum Query { SelectValue, Upsert, Remove, QueryCount };
    void Close();

    sqlite3* _db = nullptr;
    sqlite3_stmt* _statements[QueryCount] = {};
};

}  // namespace Engine
