#pragma once
// Reading a whole file into memory with a limit on its size: past the limit (a huge file, or a
// device that never ends, such as /dev/zero) the read stops there and says so, instead of taking
// every byte of memory. Each reader has its own limit (docs/conventions.md, "Size limits").
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// The limits, in bytes, well above what the game's own files need.
inline constexpr size_t kContentFileLimit = 16u << 20;    // a scene, template, level or asset file
inline constexpr size_t kScriptFileLimit = 1u << 20;      // a scripted-input file (--input)
inline constexpr size_t kRecordingFileLimit = 64u << 20;  // a run recording (--replay)
inline constexpr size_t kTextureFileLimit = 16u << 20;    // a PNG texture
inline constexpr size_t kSoundFileLimit = 32u << 20;      // a WAV or OGG sound
inline constexpr size_t kFontFileLimit = 32u << 20;       // a TrueType font

// The file's bytes, or nothing with `problem` saying why: "cannot read the file", "this is a
// folder, not a file", or "larger than the 16 MiB limit" (the limit's text from SizeText).
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, size_t limit, std::string& problem);
// "16 MiB", "512 KiB", "100 bytes".
std::string SizeText(size_t bytes);

}  // namespace Engine
