#include "engine/render/TextureFile.h"

#include <filesystem>
#include <stdexcept>

namespace Engine {

void TextureFile::Load(const std::string& contentRoot) {
    std::filesystem::path path(file);
    if (path.is_relative()) path = std::filesystem::path(contentRoot) / path;
    std::string keep = id;  // the assignment copies the whole asset, its id included
    static_cast<Texture2D&>(*this) = LoadPng(path.string());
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
