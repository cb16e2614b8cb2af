/*
 * Reads a file chunk by chunk into a string, or gives a short reason when it cannot. The limit is
 * enforced on bytes actually read; the size the system reports only reserves room. Exceeding the
 * limit and a failed read both end the loop with false, and the text's length tells them apart.
 */
#include "engine/core/BoundedFile.h"

#include <fstream>

namespace Engine {

namespace {

constexpr size_t kChunk = 64u << 10;

// Reads at most `limit` + 1 bytes, chunk by chunk: a size the system reports may be wrong (a
// device, a file that grows); only what was read counts.
bool ReadUpTo(std::ifstream& in, size_t limit, std::string& text) {
    for (;;) {
        size_t at = text.size();
        // The one byte past the limit tells a file of exactly `limit` bytes from a larger one:
        // with a limit of 100, at most 101 are requested.
        size_t want = std::min(kChunk, limit + 1 - at);
        text.resize(at + want);
        in.read(text.data() + at, static_cast<std::streamsize>(want));
        // Cuts off the part of the chunk that a short read left unfilled.
        text.resize(at + static_cast<size_t>(in.gcount()));
        if (text.size() > limit) return false;
        if (!in) return in.eof();
    }
}

}  // namespace

std::string SizeText(size_t bytes) {
    // Only exact multiples use a larger unit: 2048 gives "2 KiB", 1536 gives "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, size_t limit, std::string& problem) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        problem = "this is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot read the file";
        return std::nullopt;
    }
    std::string text;
    std::uintmax_t size = std::filesystem::is_regular_file(file, error) ? std::filesystem::file_size(file, error) : 0;
    if (!error && size <= limit) text.reserve(static_cast<size_t>(size));
    bool whole = ReadUpTo(in, limit, text);
    if (text.size() > limit) {
        problem = "larger than the " + SizeText(limit) + " limit";
        return std::nullopt;
    }
    if (!whole) {
        problem = "cannot read the file";
        return std::nullopt;
    }
    return text;
}

}  // namespace Engine
