#pragma once
// The executable's subcommands. Each returns the process exit code.
#include <string>

#include "app/RunOptions.h"

// Plays the game (window, headless or offscreen) as the options say.
int RunGame(const RunOptions& options);
// Checks every scene, template and asset file under `path`, prints every problem with its
// location, and returns non-zero when anything is wrong.
int ValidateContent(const std::string& path);
