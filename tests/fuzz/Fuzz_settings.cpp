// Fuzz target: a settings database file (settings.db, as the game writes it, then damaged), opened
// as the game opens its data folder: every stored key read, one change written, the store closed.
// Whatever the file holds, the store opens, reads and writes without crashing.
#include <cstdint>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzScratch scratch("settings");
    Engine::Log log(false);  // per input: lines kept across inputs would look like leaks to libFuzzer
    std::filesystem::path folder = scratch.Root() / "data";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);  // the copies set aside and the log files of the last input
    std::filesystem::create_directory(folder, ignored);
    scratch.WriteInput("data/settings.db", data, size);
    {
        Engine::Settings settings(log, folder);
        int sum = 0;
        for (const char* key : {"LevelIndex", "LevelIndexPlayed", "TutorialAvailable", "audioON", "vibrationON"})
            sum += settings.Get(key, 1) & 1;
        settings.Set("LevelIndex", sum);
    }
    return 0;
}
