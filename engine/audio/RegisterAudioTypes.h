#pragma once
// Registers the audio types for scene data: the AudioClip asset (its "file" relative to
// `contentRoot`, decoded as the asset is read) and the AudioSource component.
#include <filesystem>

namespace Engine {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry, const std::filesystem::path& contentRoot);

}  // namespace Engine
