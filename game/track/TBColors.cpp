/*
 * Picks a segment's colour: the enabled flag chooses green or red, selection the brighter shade.
 */
#include "game/track/TBColors.h"

namespace Tarvex::TrackBuilder {

Engine::Color TBColors::GetSegmentColor(bool active, bool selected) {
    if (active) return selected ? ActiveSegmentSelected : ActiveSegment;
    return selected ? InactiveSegmentSelected : InactiveSegment;
}

}  // namespace Tarvex::TrackBuilder
