#pragma once
// Registers the interface with the scene registry: the RectTransform, Canvas, Image, Button and
// Text components and the Sprite, Font and Texture2D (a PNG file, see TextureFile.h) assets. A world whose scene uses them also needs the
// UiSystem (and Input, for the pointer).
#include <filesystem>

namespace Engine {

class TypeRegistry;

// Font and texture files named by a relative path are found under `contentRoot` (the working
// directory when it is empty) and read when the asset loads, so a missing file is a loading error.
void RegisterUiTypes(TypeRegistry& registry, const std::filesystem::path& contentRoot = {});

}  // namespace Engine
