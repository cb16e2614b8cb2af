#pragma once
// The executable's subcommands. Each returns the process exit code.
#include <string>

#include "app/RunOptions.h"

// Plays the game (window, headless or offscreen) as the options say.
int RunGame(const RunOptions& options);
// Checks every scene, template and asset file under `path`, prints every problem with its
// location, and returns non-zero when anything is wrong.
int ValidateContent(const std::string& path);
// Prints each signal, shared variable and component event list under `path` with the handlers it
// reaches, one line each with its place, then any problems; non-zero when there are problems.
int ShowWiring(const std::string& path);
