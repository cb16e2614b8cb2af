/*
 * Replaces the whole Track value, so old flags, arc-length table and length go too.
 */
#include "game/track/TrackInfo.h"

#include "engine/core/Transform.h"

namespace Tarvex::TrackBuilder {

void TrackInfo::Initialize() { Track = TrackBuilder::Track(transform().Position()); }

}  // namespace Tarvex::TrackBuilder
