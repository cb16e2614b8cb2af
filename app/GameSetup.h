#pragma once
// What turns an engine world into the game: every type scene data can name, the game's services,
// and the content (data assets, then the game scene, which loads the levels through its level
// list).
#include <filesystem>
#include <vector>

#include "engine/scene/FileTexts.h"

#include "app/RunOptions.h"

namespace Engine {
class TypeRegistry;
class World;
}  // namespace Engine

// The engine's and the game's types. `contentRoot` is where sounds and other files are found.
void RegisterGameTypes(Engine::TypeRegistry& registry, const std::filesystem::path& contentRoot);

// Input (device, script or autoplay), physics, tweens, interface, audio, stored settings, haptics
// and analytics. The shell has already added the screen, shaders, animation and rendering.
void AddGameServices(Engine::World& world, const RunOptions& options);

// Makes the next level request start at `level` (1-based) by writing the stored progress. After
// LoadGame: throws ShellError, writing nothing, when the level list has no such level.
void StartAtLevel(Engine::World& world, int level);
// The same refusal before anything is made (world, data folder, files), from the level list's file
// under `contentRoot`. A list that cannot be read is left to LoadGame to report.
void CheckStartLevel(const std::filesystem::path& contentRoot, int level);

// The folder holding the game's content: `--content`, else ./content, else the source tree's.
std::filesystem::path FindContentRoot(const RunOptions& options);

// Loads content/assets and then content/scenes/game.json into the world. Throws
// Engine::SceneLoadError (with every problem) when the content is broken. Files in `unsaved` (an
// editor's documents) are read from there instead of the disk.
void LoadGame(Engine::World& world, const Engine::TypeRegistry& registry, const std::filesystem::path& contentRoot,
              const Engine::FileTexts& unsaved = {});

// The level files of the level list (the "levelSet" of content/assets/level_list.json), in play
// order; empty when the list cannot be read.
std::vector<std::filesystem::path> LevelFiles(const std::filesystem::path& contentRoot);
