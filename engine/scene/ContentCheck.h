#pragma once
// Validation of content: every scene, template and asset file under a folder (or one file),
// read as one set in a scratch world, exactly as the loader reads them. A file or folder inside a
// content folder is read with that folder's data assets around it, as the game would read it.
// Returns every problem once (not only the first), with the required fields that files leave
// unassigned; the content is fine when the list is empty. Runs no component code beyond
// constructors.
//
// The same reading lists the wiring: each call of an event list with what raises it (a signal
// or shared variable a listener answers, or a component's own event list) and the handler it
// reaches, e.g. "onJumpRequested → Player/hips#PlayerJump.JumpRequested", with its place.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/FileTexts.h"
#include "engine/scene/Problem.h"

namespace Engine {

class TypeRegistry;
class World;

struct WiringLine {
    std::string source;   // "onJumpRequested", or "Hud/Pause#Button.onClick"
    std::string handler;  // "Player/hips#PlayerJump.JumpRequested", "Player#PlayerController.SetEnabled(false)"
    std::string file;
    int line = 0;
};

struct ContentReport {
    std::vector<Problem> problems;   // by file, then line
    std::vector<WiringLine> wiring;  // by source, then handler, then place
};

// Files in `unsaved` are read as their texts there say, not as the disk has them.
ContentReport ReadContent(const std::filesystem::path& path, const TypeRegistry& registry,
                          const FileTexts& unsaved = {});
// The same reading of `files` alone in `world`, whose assets they may name (data assets read once
// for many checks): nothing of the files stays in the world, but the dormant objects they made
// are only destroyed at the world's next frame.
ContentReport ReadContentIn(World& world, const std::vector<std::filesystem::path>& files, const TypeRegistry& registry,
                            const FileTexts& unsaved = {});
// ReadContent's problems.
std::vector<Problem> CheckContent(const std::filesystem::path& path, const TypeRegistry& registry,
                                  const FileTexts& unsaved = {});

// The content folder that `path` belongs to: the nearest folder at or above it that holds an
// "assets" folder; else `path` itself when it is a folder, or the file's folder.
std::filesystem::path ContentRootOf(const std::filesystem::path& path);

}  // namespace Engine
