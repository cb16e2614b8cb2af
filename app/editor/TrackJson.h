#pragma once
// TrackJson: a Track to and from its JSON in a level file ("_points", "_segmentStatus",
// "_autoSetControlPoints"; a stored "LUT" and "_length" are read as they stand).
//
// Writing changes only what differs: a point whose rounded value is what the file says keeps its
// text (an integer stays an integer), "_autoSetControlPoints" is written when the file has it or
// it is on, and a stored table and length, which no longer describe an edited curve, are dropped
// (the follower measures the track when it starts).
#include "app/editor/LevelJson.h"
#include "game/track/Track.h"

namespace TrackJson {

// The track `object` describes; fields it lacks keep a new Track's values.
Tarvex::TrackBuilder::Track Read(const LevelJson::Json& object);
// Writes `track` into `object`, changing only what differs.
void Write(const Tarvex::TrackBuilder::Track& track, LevelJson::Json& object);

}  // namespace TrackJson
