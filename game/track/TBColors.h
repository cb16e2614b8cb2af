#pragma once
// The colours in which track tools draw segments, by enabled flag and selection.
#include "engine/core/Math.h"

namespace Tarvex::TrackBuilder {

struct TBColors {
    static constexpr Engine::Color ActiveSegment{0, 0.75f, 0, 1};
    static constexpr Engine::Color ActiveSegmentSelected{0, 1, 0, 1};
    static constexpr Engine::Color InactiveSegment{0.5f, 0, 0, 1};
    static constexpr Engine::Color InactiveSegmentSelected{1, 0, 0, 1};

    static Engine::Color GetSegmentColor(bool active, bool selected);
};

}  // namespace Tarvex::TrackBuilder
