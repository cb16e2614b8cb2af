#pragma once
// TrackInfo: the component that owns a level's Track. Its object's world position is the origin of
// the track's points (no rotation or scale applied). The track comes from the scene data.
#include "engine/core/Behaviour.h"
#include "game/track/Track.h"

namespace Tarvex::TrackBuilder {

class TrackInfo : public Engine::Script<TrackInfo> {
public:
    TrackBuilder::Track Track;

    // Tool operation: a fresh one-segment track around this object's world position. Since the
    // follower adds the owner's position again, such a track away from the origin is followed at
    // twice the owner's offset.
    void Initialize();

    template <class V>
    void Reflect(V& v) {
        Engine::Behaviour::Reflect(v);
        v.Field("Track", Track);
        v.Handler("Initialize", &TrackInfo::Initialize);
    }
};

}  // namespace Tarvex::TrackBuilder
