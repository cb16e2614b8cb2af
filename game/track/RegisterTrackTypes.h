#pragma once
// Registers the track module's scene types: the TrackInfo, TrackFollow, PlayerController and
// TrackMeshBuilder components and the ProfileShape asset, under those names.
namespace Engine {
class TypeRegistry;
}

namespace Tarvex::TrackBuilder {

void RegisterTrackTypes(Engine::TypeRegistry& registry);

}  // namespace Tarvex::TrackBuilder
