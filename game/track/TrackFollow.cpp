#include "game/track/TrackFollow.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "game/track/TrackInfo.h"

namespace Tarvex::TrackBuilder {

using Engine::Vector3;

void TrackFollow::Start() {
    Track& track = TrackInfo->Track;
    _track = TrackInfo;
    track.EvaluateParameters(EvaluationResolution, true);
    if (SnapToCurve) {
        // The object's own world position, not reduced by the owner's: what the level data expects.
        float time = track.EvaluateNearestTimeOnCurve(transform().Position(), 64);
        _dist = track.GetDistanceFromTime(time);
        transform().SetPosition(track.EvaluateTime(time) + TrackInfo->transform().Position());
    } else {
        _dist = 0;
    }
    _maxDist = track.Length();
}

float TrackFollow::Bounded(float dist) const {
    switch (Behaviour) {
        case FollowBehaviour::Warp:
            if (dist < 0) dist += _maxDist;
            return std::fmod(dist, _maxDist);
        case FollowBehaviour::Clamp:
            if (dist > _maxDist) dist = _maxDist;
            return dist < 0 ? 0 : dist;
    }
    return dist;  // a value outside the enumeration moves freely
}

void TrackFollow::Move(float distance) {
    Engine::Transform& self = transform();
    Vector3 oldPosition = self.Position();
    _dist = Bounded(_dist + distance);
    const Track& track = _track->Track;
    float time = track.GetTimeFromDistance(_dist);
    Vector3 position = track.EvaluateTime(time) + TrackInfo->transform().Position();
    self.SetPosition(position);
    if (LookForward) {
        // A move that goes nowhere (the clamped end of the road, a paused frame) keeps the way the
        // object faced: turning it to world +z there swung the whole runner round at the goal.
        Vector3 direction = position - oldPosition;
        if (Upright) direction.y = 0;
        if (Engine::Math::Magnitude(direction) != 0) _facing = direction;
        self.SetRotation(Engine::Math::LookRotation(_facing, Engine::Math::kUp));
    }
    self.SetRotation(self.Rotation() * Turn());
}

// Rotation is a public field that may change between moves, but rarely does: its quaternion is
// worked out again only when it did (the same function of the same angles: the same bits).
const Engine::Quaternion& TrackFollow::Turn() {
    if (!_turnKnown || Rotation != _turnOf) {
        _turn = Engine::Math::Euler(Rotation);
        _turnOf = Rotation;
        _turnKnown = true;
    }
    return _turn;
}

}  // namespace Tarvex::TrackBuilder
