#pragma once
// Where the game keeps its stored settings and analytics outbox: the folder given on the command
// line (`--data-dir DIR`), else SDL's per-user preference folder (on Android the app's internal
// storage; on Linux ~/.local/share/Tarvex/DunkDash/), else ./data when the system has neither.
// The folder is created when missing; a folder that cannot be created is logged and still returned,
// and the services that use it report their own failures and keep going.
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

std::filesystem::path ResolveDataDirectory(const std::string& overrideDirectory, Log& log);

}  // namespace Engine
