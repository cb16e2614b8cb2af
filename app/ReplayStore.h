#pragma once
// Where a replay (`--replay FILE`) keeps its stored settings and analytics outbox: never a store
// that anyone has played in. A replay starts from the recording's header alone, so a store that
// already holds progress, switches or queued events would change the run, and the run would change
// the store.
//
// Without `--data-dir`, a new temporary folder ("dunkdash-replay-XXXXXX" in the system's temporary
// folder), removed with everything in it when the store is destroyed. With `--data-dir DIR`, DIR
// when it is missing or empty (made when missing, and kept afterwards for reading the replay's
// settings and outbox); a DIR that holds anything is refused. Nothing sends the outbox of either.
// Costs: one folder made at the start and removed at the end.
#include <filesystem>
#include <string>

class ReplayStore {
public:
    // Throws ShellError, making nothing, when `dataDir` is given and holds anything, and when no
    // temporary folder can be made.
    explicit ReplayStore(const std::string& dataDir);
    ~ReplayStore();
    ReplayStore(const ReplayStore&) = delete;
    ReplayStore& operator=(const ReplayStore&) = delete;

    const std::filesystem::path& Folder() const { return _folder; }

private:
    static void Check(const std::string& dataDir);

    std::filesystem::path _folder;
    bool _temporary = false;  // made here, so removed here
};
