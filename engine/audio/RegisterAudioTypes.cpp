/*
 * Gives the registry an AudioClip loader that holds its own copy of the content root, so the
 * caller's path need not outlive it.
 */
#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes(TypeRegistry& registry, const std::filesystem::path& contentRoot) {
    registry.Asset<AudioClip>("AudioClip", [contentRoot](AudioClip& clip) { clip.Load(contentRoot); });
    registry.Component<AudioSource>("AudioSource");
}

}  // namespace Engine
