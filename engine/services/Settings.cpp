#include "engine/services/Settings.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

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

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

Settings::Settings(Log& log, std::filesystem::path directory) : _log(log), _file(std::move(directory) / kFileName) {
    std::error_code error;
    std::filesystem::create_directories(_file.parent_path(), error);
    bool existed = std::filesystem::exists(std::filesystem::symlink_status(_file, error));
    if (!existed) _log.Info("settings: no stored settings at {}; starting a new database", _file.string());

    std::string problem;
    int code = TryOpen(_file.string(), problem);
    if (code == SQLITE_BUSY) {
        // Another process holds the database: moving it aside would take it from under that process.
        _log.Error("settings: the database at {} is in use ({}); settings last only for this run", _file.string(),
                   problem);
    } else {
        if (code != SQLITE_OK && existed) {
            _log.Error("settings: the database at {} cannot be used ({}); replacing it", _file.string(), problem);
            std::filesystem::path kept = MoveAside();
            if (!kept.empty()) _log.Warning("settings: the unusable database is kept as {}", kept.string());
            code = TryOpen(_file.string(), problem);
        }
        if (code != SQLITE_OK)
            _log.Error("settings: cannot create a database at {} ({}); settings last only for this run", _file.string(),
                       problem);
    }
    _persistent = code == SQLITE_OK;
    if (!_persistent) TryOpen(":memory:", problem);
}

Settings::~Settings() { Close(); }

int Settings::TryOpen(const std::string& location, std::string& problem) {
    Close();
    problem.clear();
    int rc = sqlite3_open_v2(location.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string journal;
    bool ok = rc == SQLITE_OK && sqlite3_extended_result_codes(_db, 1) == SQLITE_OK &&
              sqlite3_busy_timeout(_db, kBusyTimeoutMs) == SQLITE_OK &&
              // The integrity check comes first: it is what reads every page of an existing file.
              Pragma(_db, "PRAGMA quick_check", problem) && problem == "ok" &&
              Pragma(_db, "PRAGMA journal_mode=WAL", journal) && Pragma(_db, "PRAGMA synchronous=FULL", journal) &&
              Pragma(_db, kSchema, journal);
    for (int query = 0; ok && query < QueryCount; ++query)
        ok = sqlite3_prepare_v3(_db, kQueries[query], -1, SQLITE_PREPARE_PERSISTENT, &_statements[query], nullptr) ==
             SQLITE_OK;
    if (ok) return SQLITE_OK;
    int code = _db ? sqlite3_errcode(_db) & 0xff : rc;
    if (problem.empty() || problem == "ok") problem = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    if (code == SQLITE_OK) code = SQLITE_CORRUPT;  // the integrity check itself ran and found damage
    Close();
    return code;
}

void Settings::Close() {
    for (sqlite3_stmt*& statement : _statements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    sqlite3_close(_db);  // harmless on nullptr; checkpoints the log on the last connection
    _db = nullptr;
}

std::filesystem::path Settings::MoveAside() const {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(_file, error))) return {};  // nothing to keep
    std::string stem = _file.string() + ".broken-" + UtcStamp();
    std::string target = stem;
    for (int n = 2; std::filesystem::exists(target, error); ++n) target = stem + "-" + std::to_string(n);
    std::filesystem::rename(_file, target, error);
    if (error) {
        _log.Error("settings: cannot move {} aside: {}", _file.string(), error.message());
        return {};
    }
    // The log and shared-memory files belong to the old database; they go with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = _file.string() + suffix;
        if (std::filesystem::exists(companion, error)) std::filesystem::rename(companion, target + suffix, error);
    }
    return target;
}

int Settings::Get(std::string_view key, int defaultValue) const {
    int value = 0;
    return Lookup(key, value) ? value : defaultValue;
}

bool Settings::Has(std::string_view key) const {
    int value = 0;
    return Lookup(key, value);
}

bool Settings::Set(std::string_view key, int value) { return Change(Upsert, key, value); }

bool Settings::Delete(std::string_view key) { return Change(Remove, key, 0); }

bool Settings::Lookup(std::string_view key, int& value) const {
    sqlite3_stmt* statement = _statements[SelectValue];
    if (!statement) return false;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportFailure("read", key);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_ROW;
}

bool Settings::Change(Query query, std::string_view key, int value) {
    sqlite3_stmt* statement = _statements[query];
    if (!statement) return false;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_bind_parameter_count(statement) >= 2) sqlite3_bind_int(statement, 2, value);
    // Outside an explicit transaction every statement commits on its own before step returns.
    bool done = sqlite3_step(statement) == SQLITE_DONE;
    if (!done) ReportFailure(query == Upsert ? "write" : "delete", key);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

void Settings::ReportFailure(const char* action, std::string_view key) const {
    _log.Error("settings: cannot {} \"{}\" in {}: {}", action, key, _file.string(), sqlite3_errmsg(_db));
}

}  // namespace Engine
