#pragma once
// Content rules that no single field shows, checked by `validate` beside the loader's own checks:
// combinations that would load fine and then stop a player.
// - The level director's tutorial levels must lie in its level list, and the last level must not
//   be one: after the first pass the store skips tutorial levels forward without wrapping again,
//   so a tutorial last level would send an index past the end and no level would ever load.
// - The level list must hold at least one level.
#include <filesystem>
#include <vector>

#include "engine/scene/Problem.h"

std::vector<Engine::Problem> CheckGameRules(const std::filesystem::path& content);
