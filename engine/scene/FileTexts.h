#pragma once
// FileTexts: the texts of content files being edited, by canonical path, which loading and
// checking read instead of the copies on disk (SceneLoader::ReadUnsaved, CheckContent). An
// editor validates and plays what it holds without writing it first.
#include <filesystem>
#include <map>
#include <string>

namespace Engine {

using FileTexts = std::map<std::filesystem::path, std::string>;

// The key of `file` in FileTexts: its canonical path (the absolute, normalised one when the file
// does not exist yet).
std::filesystem::path FileTextsKey(const std::filesystem::path& file);

}  // namespace Engine
