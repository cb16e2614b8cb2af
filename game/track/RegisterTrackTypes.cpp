/*
 * Makes the track module's types known to a registry, with separate calls for components and
 * assets.
 */
#include "game/track/RegisterTrackTypes.h"

#include "engine/render/Material.h"  // ProfileShape refers to a material by asset id
#include "engine/scene/TypeRegistry.h"
#include "game/track/PlayerController.h"
#include "game/track/ProfileShape.h"
#include "game/track/TrackFollow.h"
#include "game/track/TrackInfo.h"
#include "game/track/TrackMeshBuilder.h"

namespace Tarvex::TrackBuilder {

void RegisterTrackTypes(Engine::TypeRegistry& registry) {
    registry.Component<TrackInfo>("TrackInfo");
    registry.Component<TrackFollow>("TrackFollow");
    // This class lives in the global namespace; unqualified lookup still finds it from here.
    registry.Component<PlayerController>("PlayerController");
    // ProfileShape derives from Engine::Asset, so it goes through Asset rather than Component.
    registry.Asset<ProfileShape>("ProfileShape");
    registry.Component<TrackMeshBuilder>("TrackMeshBuilder");
}

}  // namespace Tarvex::TrackBuilder
