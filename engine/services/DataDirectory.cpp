/*
 * Chooses one directory for stored files, letting an explicit override win over the SDL folder,
 * and reports trouble through the log, not the result.
 */
#include "engine/services/DataDirectory.h"

#include <SDL.h>

#include <system_error>

namespace Engine {

namespace {

std::filesystem::path PreferencePath(Log& log) {
    char* path = SDL_GetPrefPath("Tarvex", "DunkDash");
    if (!path) {
        log.Warning("data: no per-user folder ({}); using ./data", SDL_GetError());
        return "data";
    }
    // The path copies the text, so SDL's buffer, which the caller must free, can go before the
    // return.
    std::filesystem::path result = path;
    SDL_free(path);
    return result;
}

}  // namespace

std::filesystem::path ResolveDataDirectory(const std::string& overrideDirectory, Log& log) {
    std::filesystem::path directory =
        overrideDirectory.empty() ? PreferencePath(log) : std::filesystem::path(overrideDirectory);
    // With an error_code a failure does not throw.
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) log.Error("data: cannot create {}: {}", directory.string(), error.message());
    return directory;
}

}  // namespace Engine
