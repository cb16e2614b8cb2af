/*
 * Stores integer settings in a SQLite file and carries on in memory when the file cannot be used.
 * _store answers every read and is either the file (_onFile) or an in-memory copy; in the second
 * case _held collects the changes that the file still lacks. Each change made in memory triggers a
 * new try at the file, and the destructor makes the last one. _held is empty while _onFile is
 * true, and the code that switches between the two states has to keep it so.
 */
#include "engine/services/Settings.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

#include "engine/services/detail/SettingsDatabase.h"

namespace Engine {

namespace {

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

Settings::Settings(Log& log, std::filesystem::path directory)
    : _log(log), _file(std::move(directory) / kFileName), _store(std::make_unique<SettingsDatabase>()) {
    std::error_code error;
    std::filesystem::create_directories(_file.parent_path(), error);
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing.
    bool existed = std::filesystem::exists(std::filesystem::symlink_status(_file, error));
    if (!existed) _log.Info("settings: no stored settings at {}; starting a new database", _file.string());

    std::string problem;
    int code = _store->Open(_file.string(), kBusyTimeoutMs, problem);
    if (code == SQLITE_OK)
        _onFile = true;
    else if (existed)
        OpenExisting(code, problem);
    else
        HoldInMemory({}, "cannot create a database at " + _file.string() + " (" + problem + ")");
}

Settings::~Settings() {
    // The file may have been removed since the last change. If making it again fails, its values
    // land in _held and the retry below gets one more chance at them.
    if (_onFile && Vanished()) RecreateVanished();
    if (!RetryHeldChanges())
        _log.Error("settings: {} change{} could not be stored in {} and {} lost", _held.size(),
                   _held.size() == 1 ? "" : "s", _file.string(), _held.size() == 1 ? "is" : "are");
}

void Settings::OpenExisting(int code, const std::string& problem) {
    // Read-only first: whether the file is damaged or only cannot be written (a full disk, a
    // read-only folder, a lock) decides between replacing it and keeping it.
    SettingsDatabase::Changes stored;
    std::string readProblem;
    int readCode = SettingsDatabase::ReadFile(_file, kBusyTimeoutMs, code == SQLITE_BUSY, stored, readProblem);
    std::error_code error;
    if (std::filesystem::is_directory(_file, error) || SettingsDatabase::IsDamage(readCode)) {
        _log.Error("settings: the database at {} cannot be used ({}); replacing it", _file.string(),
                   readCode == SQLITE_OK ? problem : readProblem);
        // A damaged file may still give most of its values: they go into the new one.
        SettingsDatabase::Changes salvaged;
        // Salvage reads the file at its original path, so it has to run before MoveAside renames
        // it.
        if (!std::filesystem::is_directory(_file, error) && SettingsDatabase::Salvage(_file, salvaged) > 0)
            _log.Warning("settings: {} stored value{} could still be read from it and {} kept", salvaged.size(),
                         salvaged.size() == 1 ? "" : "s", salvaged.size() == 1 ? "is" : "are");
        std::filesystem::path kept = MoveAside();
        if (!kept.empty()) _log.Warning("settings: the unusable database is kept as {}", kept.string());
        // Runs even when the old file could not be moved; if the path is still blocked, the
        // salvaged values end up held in memory.
        CreateWith(salvaged);
        return;
    }
    std::string what =
        code == SQLITE_BUSY ? "the database at " + _file.string() + " is in use" : "cannot write to " + _file.string();
    std::string read = readCode == SQLITE_OK ? fmt::format("{} stored values read", stored.size())
                                             : "nothing could be read (" + readProblem + ")";
    // The values read are not added to _held, because the kept file still has them. Only later
    // changes need to be written back.
    HoldInMemory(stored, what + " (" + problem + "); the file is kept, " + read);
}

void Settings::CreateWith(const SettingsDatabase::Changes& values) {
    std::string problem;
    std::error_code error;
    std::filesystem::create_directories(_file.parent_path(), error);
    if (_store->Open(_file.string(), kBusyTimeoutMs, problem) == SQLITE_OK && _store->Apply(values)) {
        _onFile = true;
        return;
    }
    // Every value is held, so that the retry that creates the file writes them all.
    for (const auto& [key, value] : values) _held[key] = value;
    // An empty problem is taken to mean that Open worked and Apply failed, so the reason comes
    // from the store. The text is built before HoldInMemory replaces that store.
    HoldInMemory(values, "cannot create a database at " + _file.string() + " (" +
                             (problem.empty() ? _store->ErrorMessage() : problem) + ")");
}

bool Settings::Vanished() const {
    std::error_code error;
    return !std::filesystem::exists(std::filesystem::symlink_status(_file, error));
}

void Settings::RecreateVanished() {
    SettingsDatabase::Changes values;
    // The connection that is still open is the only way left to the old values, so they are read
    // before CreateWith opens the path again with the same store.
    _store->ReadAll(values);
    _log.Warning("settings: {} was removed while the game ran; its {} value{} go{} into a new database there",
                 _file.string(), values.size(), values.size() == 1 ? "" : "s", values.size() == 1 ? "es" : "");
    CreateWith(values);
}

void Settings::HoldInMemory(const SettingsDatabase::Changes& values, const std::string& why) {
    std::string problem;
    SettingsDatabase memory;
    // The new store is filled before it replaces the old one. If this fails too, the game goes on
    // with what there is, and failing reads return their defaults.
    if (memory.Open(":memory:", kBusyTimeoutMs, problem) != SQLITE_OK || !memory.Apply(values))
        _log.Error("settings: no database in memory either ({}); every read gives its default", problem);
    *_store = std::move(memory);
    _onFile = false;
    // Logged once for each spell in memory; RetryHeldChanges clears the flag when the file takes
    // the changes.
    if (_toldHolding) return;
    _toldHolding = true;
    _log.Error(
        "settings: {}; changes are held in memory and retried at each change (until one is stored, they "
        "last only for this run)",
        why);
}

bool Settings::RetryHeldChanges() {
    // On the file there is nothing to retry. The result says whether no change is left waiting,
    // which the destructor uses to report a loss.
    if (_onFile || _held.empty()) return _held.empty();
    SettingsDatabase file;
    std::string problem;
    std::error_code error;
    std::filesystem::create_directories(_file.parent_path(), error);  // a removed data folder comes back
    // Tried on a separate connection, so a failure leaves both the in-memory store and _held as
    // they were for the next try.
    if (file.Open(_file.string(), kBusyTimeoutMs, problem) != SQLITE_OK || !file.Apply(_held)) return false;
    _log.Info("settings: the {} change{} held in memory {} stored in {}", _held.size(), _held.size() == 1 ? "" : "s",
              _held.size() == 1 ? "is" : "are", _file.string());
    _held.clear();
    *_store = std::move(file);
    _onFile = true;
    _toldHolding = false;  // a later failure is news again
    return true;
}

std::filesystem::path Settings::MoveAside() const {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(_file, error))) return {};  // nothing to keep
    std::string stem = _file.string() + ".broken-" + UtcStamp();
    std::string target = stem;
    // A name already taken in the same second gets "-2", then "-3", so an earlier kept database is
    // not overwritten.
    for (int n = 2; std::filesystem::exists(target, error); ++n) target = stem + "-" + std::to_string(n);
    std::filesystem::rename(_file, target, error);
    if (error) {
        _log.Error("settings: cannot move {} aside: {}", _file.string(), error.message());
        return {};
    }
    // The log and shared-memory files belong to the old database; they go with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = _file.string() + suffix;
        // The suffix goes after the new name, because SQLite looks for these files under the
        // database's full name. Left behind, they would sit beside the new database created at the
        // old path.
        if (std::filesystem::exists(companion, error)) std::filesystem::rename(companion, target + suffix, error);
    }
    return target;
}

int Settings::Get(std::string_view key, int defaultValue) const {
    int value = 0;
    int rc = _store->Lookup(key, value);
    // SQLITE_ROW means the key was found and SQLITE_DONE that it is not stored, which is no error.
    // Other codes are logged and also give the default.
    if (rc == SQLITE_ROW) return value;
    if (rc != SQLITE_DONE)
        _log.Error("settings: cannot read \"{}\" in {}: {}", key, _file.string(), _store->ErrorMessage());
    return defaultValue;
}

bool Settings::Has(std::string_view key) const {
    int value = 0;
    // A failed read counts as "not stored" and, unlike in Get, is not logged.
    return _store->Lookup(key, value) == SQLITE_ROW;
}

bool Settings::Set(std::string_view key, int value) { return Change(key, value); }

bool Settings::Delete(std::string_view key) { return Change(key, std::nullopt); }

// An empty value means delete. True means the change was accepted, either in the file or in memory
// with a retry pending; false means that memory refused it as well.
bool Settings::Change(std::string_view key, std::optional<int> value) {
    // Writes into a database whose file was removed would be lost when the game closes.
    if (_onFile && Vanished()) RecreateVanished();
    int rc = _store->Change(key, value);
    if (rc != SQLITE_DONE && _onFile) {
        // The file stopped taking writes: what it holds goes on in memory, with this change held.
        std::string why = fmt::format("cannot write \"{}\" to {} ({})", key, _file.string(), _store->ErrorMessage());
        SettingsDatabase::Changes stored;
        _store->ReadAll(stored);
        HoldInMemory(stored, why + "; the file is kept");
        // The copy in memory holds the values from before this change, so the change is made again
        // there.
        rc = _store->Change(key, value);
    }
    if (rc != SQLITE_DONE) {
        _log.Error("settings: cannot {} \"{}\": {}", value ? "write" : "delete", key, _store->ErrorMessage());
        return false;
    }
    if (_onFile) return true;
    // One entry per key: setting a key to 1 and then to 2 leaves only the 2 to write. Deletions
    // are kept as empty values, so that the file learns of them too.
    _held[std::string(key)] = value;
    // The result can be ignored: after a failure the change stays in _held and is tried again at
    // the next change or in the destructor.
    RetryHeldChanges();
    return true;
}

}  // namespace Engine
