#include "engine/render/TextureFile.h"

#include <filesystem>

namespace Engine {

void TextureFile::Load(const std::string& contentRoot) {
    std::filesystem::path path(file);
    if (path.is_relative()) path = std::filesystem::path(contentRoot) / path;
    std::string keep = id;  // the assignment copies the whole asset, its id included
    static_cast<Texture2D&>(*this) = LoadPng(path.string());
    id = std::move(keep);
}

}  // namespace Engine
