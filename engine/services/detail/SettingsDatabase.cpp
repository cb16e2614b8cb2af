#include "engine/services/detail/SettingsDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace Engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "STRICT, WITHOUT ROWID";
constexpr const char* kQueries[] = {
    "SELECT value FROM settings WHERE key = ?1",
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM settings WHERE key = ?1",
};
constexpr const char* kSelectAll = "SELECT key, value FROM settings";

// Runs `sql` and gives the first column of its first row ("" when there is none).
bool Pragma(sqlite3* db, const char* sql, std::string& firstValue) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        firstValue = text ? reinterpret_cast<const char*>(text) : "";
        while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

// The error of a failed open or check: SQLite's primary code (a failed integrity check counts as
// corruption) and its message, unless `problem` already says what the check found.
int Failure(sqlite3* db, int openCode, std::string& problem) {
    int code = db ? sqlite3_errcode(db) & 0xff : openCode;
    if (problem.empty() || problem == "ok") problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(openCode);
    return code == SQLITE_OK ? SQLITE_CORRUPT : code;
}

// A file URI for `path` (relative or absolute) with `query`: every byte that a URI could read
// otherwise is escaped.
std::string FileUri(const std::filesystem::path& path, const char* query) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::string_view("/._-~").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + query;
}

int SelectAll(sqlite3* db, SettingsDatabase::Changes& values) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        values[std::string(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)))] =
            sqlite3_column_int(statement, 1);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Opens `uri` read-only, checks it and reads every pair; SQLITE_OK or the error.
int ReadOnly(const std::string& uri, int busyTimeoutMs, SettingsDatabase::Changes& values, std::string& problem) {
    problem.clear();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    bool ok = rc == SQLITE_OK && sqlite3_busy_timeout(db, busyTimeoutMs) == SQLITE_OK &&
              Pragma(db, "PRAGMA integrity_check(1)", problem) && problem == "ok";
    SettingsDatabase::Changes read;
    if (ok) ok = SelectAll(db, read) == SQLITE_OK;
    int code = ok ? SQLITE_OK : Failure(db, rc, problem);
    sqlite3_close(db);
    if (ok) values = std::move(read);
    return code;
}

}  // namespace

SettingsDatabase::~SettingsDatabase() { Close(); }

SettingsDatabase::SettingsDatabase(SettingsDatabase&& other) noexcept { *this = std::move(other); }

SettingsDatabase& SettingsDatabase::operator=(SettingsDatabase&& other) noexcept {
    if (this == &other) return *this;
    Close();
    _db = std::exchange(other._db, nullptr);
    for (int query = 0; query < QueryCount; ++query)
        _statements[query] = std::exchange(other._statements[query], nullptr);
    return *this;
}

void SettingsDatabase::Close() {
    for (sqlite3_stmt*& statement : _statements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    sqlite3_close(_db);  // harmless on nullptr; checkpoints the log on the last connection
    _db = nullptr;
}

int SettingsDatabase::Open(const std::string& location, int busyTimeoutMs, std::string& problem) {
    Close();
    problem.clear();
    int rc = sqlite3_open_v2(location.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string ignored;
    bool ok = rc == SQLITE_OK && sqlite3_extended_result_codes(_db, 1) == SQLITE_OK &&
              sqlite3_busy_timeout(_db, busyTimeoutMs) == SQLITE_OK &&
              // The integrity check comes first: it is what reads every page of an existing file,
              // and (unlike quick_check) it finds a key that no longer sorts where it is stored.
              Pragma(_db, "PRAGMA integrity_check(1)", problem) && problem == "ok" && Pragma(_db, kSchema, ignored);
    // The statements go before the switch to WAL: a file with another schema is left as it was.
    for (int query = 0; ok && query < QueryCount; ++query)
        ok = sqlite3_prepare_v3(_db, kQueries[query], -1, SQLITE_PREPARE_PERSISTENT, &_statements[query], nullptr) ==
             SQLITE_OK;
    ok = ok && Pragma(_db, "PRAGMA journal_mode=WAL", ignored) && Pragma(_db, "PRAGMA synchronous=FULL", ignored);
    if (ok) return SQLITE_OK;
    int code = Failure(_db, rc, problem);
    Close();
    return code;
}

int SettingsDatabase::ReadFile(const std::filesystem::path& file, int busyTimeoutMs, bool respectLocks, Changes& values,
                               std::string& problem) {
    int code = ReadOnly(FileUri(file, "?mode=ro"), busyTimeoutMs, values, problem);
    if (code == SQLITE_OK || IsDamage(code) || respectLocks) return code;
    // Immutable: no locks, no -shm; what the write-ahead log alone holds is not seen.
    return ReadOnly(FileUri(file, "?immutable=1"), busyTimeoutMs, values, problem);
}

namespace {

// Every pair that `uri` yields row by row, up to the first that cannot be read.
SettingsDatabase::Changes ReadRows(const std::string& uri) {
    SettingsDatabase::Changes values;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kSelectAll, -1, &statement, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (key && sqlite3_column_type(statement, 1) == SQLITE_INTEGER)
            values[std::string(key, static_cast<size_t>(sqlite3_column_bytes(statement, 0)))] =
                sqlite3_column_int(statement, 1);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}

}  // namespace

size_t SettingsDatabase::Salvage(const std::filesystem::path& file, Changes& values) {
    // With the write-ahead log first (what a killed run committed last), then the file alone.
    Changes read = ReadRows(FileUri(file, "?mode=ro"));
    if (read.empty()) read = ReadRows(FileUri(file, "?immutable=1"));
    values = std::move(read);
    return values.size();
}

bool SettingsDatabase::IsDamage(int code) {
    // SQLITE_ERROR: the statements do not fit the tables the file has (another schema, or none).
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT || code == SQLITE_ERROR;
}

int SettingsDatabase::Lookup(std::string_view key, int& value) const {
    sqlite3_stmt* statement = _statements[SelectValue];
    if (!statement) return SQLITE_MISUSE;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

int SettingsDatabase::Change(std::string_view key, std::optional<int> value) {
    sqlite3_stmt* statement = _statements[value ? Upsert : Remove];
    if (!statement) return SQLITE_MISUSE;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) sqlite3_bind_int(statement, 2, *value);
    // Outside an explicit transaction every statement commits on its own before step returns.
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

bool SettingsDatabase::Apply(const Changes& changes) {
    if (!_db || sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) ok = Change(it->first, it->second) == SQLITE_DONE;
    if (ok && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

int SettingsDatabase::ReadAll(Changes& values) const { return _db ? SelectAll(_db, values) : SQLITE_MISUSE; }

const char* SettingsDatabase::ErrorMessage() const { return _db ? sqlite3_errmsg(_db) : "not open"; }

}  // namespace Engine
