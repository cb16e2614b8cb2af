#include "engine/render/TextureFile.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>

namespace Engine {

namespace {

struct DecodedFiles {
    std::mutex mutex;
    bool keep = false;
    std::map<std::string, Texture2D> byFile;  // by path, size and modification time
};

DecodedFiles& Decoded() {
    static DecodedFiles decoded;
    return decoded;
}

// The file's path with its size and time: a file written again is decoded again.
std::string StampOf(const std::filesystem::path& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    auto time = std::filesystem::last_write_time(path, error);
    return path.string() + '\n' + std::to_string(size) + '\n' +
           std::to_string(static_cast<long long>(time.time_since_epoch().count()));  // libc++ counts in __int128
}

Texture2D DecodedPng(const std::filesystem::path& path) {
    DecodedFiles& decoded = Decoded();
    std::unique_lock lock(decoded.mutex);
    if (!decoded.keep) {
        lock.unlock();
        return Texture2D::LoadPng(path.string());
    }
    std::string stamp = StampOf(path);
    auto found = decoded.byFile.find(stamp);
    if (found == decoded.byFile.end()) found = decoded.byFile.emplace(stamp, Texture2D::LoadPng(path.string())).first;
    return found->second;
}

}  // namespace

void TextureFile::KeepDecoded(bool keep) {
    std::lock_guard lock(Decoded().mutex);
    Decoded().keep = keep;
    if (!keep) Decoded().byFile.clear();
}

void TextureFile::Load(const std::string& contentRoot) {
    std::filesystem::path path(file);
    if (path.is_relative()) path = std::filesystem::path(contentRoot) / path;
    std::string keep = id;  // the assignment copies the whole asset, its id included
    static_cast<Texture2D&>(*this) = DecodedPng(path);
    id = std::move(keep);
    _path = path.string();
    _loadedVersion = Version();
}

std::vector<uint8_t> TextureFile::ReloadPixels() const {
    try {
        return LoadPng(_path).Pixels();
    } catch (const std::runtime_error&) {
        return {};  // gone from disk: white (see Texture2D::Held)
    }
}

}  // namespace Engine
