/*
 * Picks the folder for a replay's stored data and cleans up after it. A named folder is checked
 * and its path kept, without making it here; otherwise a fresh temporary one is made, and the
 * destructor removes that kind alone.
 */
#include "app/ReplayStore.h"

#include <stdlib.h>

#include <system_error>
#include <vector>

#include "app/Shell.h"

void ReplayStore::Check(const std::string& dataDir) {
    if (dataDir.empty()) return;
    std::error_code error;
    // A failed lookup does not count as missing, so a path that cannot be examined is refused.
    bool missing = !std::filesystem::exists(dataDir, error) && !error;
    if (missing || (std::filesystem::is_directory(dataDir, error) && std::filesystem::is_empty(dataDir, error))) return;
    throw ShellError("--data-dir " + dataDir +
                     " is not an empty folder: a replay starts from the recording's settings alone and leaves a used "
                     "store as it is; give a new or empty folder, or no --data-dir (a temporary one)");
}

ReplayStore::ReplayStore(const std::string& dataDir) {
    Check(dataDir);
    if (!dataDir.empty()) {
        _folder = dataDir;
        return;
    }
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "dunkdash-replay-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (error || !mkdtemp(name.data()))
        throw ShellError("cannot make a temporary folder for the replay's store at " + pattern);
    _folder = name.data();
    _temporary = true;
}

ReplayStore::~ReplayStore() {
    std::error_code error;  // a folder that cannot be removed stays, in the temporary folder
    if (_temporary) std::filesystem::remove_all(_folder, error);
}
