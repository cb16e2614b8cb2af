#pragma once
// TrackFollow: moves its object along the track of a TrackInfo by distance measured along the curve.
//
// At start-up it rebuilds the track's arc-length table at EvaluationResolution samples per segment
// (the table lives in the TrackInfo's track, which the follower shares rather than copies, so later
// edits of the points are seen) and takes the track's length as the end. Each Move adds a distance,
// applies the end behaviour, converts distance to track time through the table, and places the
// object at that point plus the TrackInfo object's current world position; optionally it faces the
// direction of travel (a move that does not change the position, at a clamped end or in a paused
// frame, keeps the last direction; world +z before the first move), and it always composes
// `Rotation` onto the object's rotation in its own frame (with LookForward off that turns the object
// again on every call).
//
// Cost of Move: one binary search of segments × EvaluationResolution entries, one curve evaluation,
// two rotation writes; no allocation.
// Errors: without a TrackInfo, start-up and every Move throw NullReferenceError.
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Tarvex::TrackBuilder {

class TrackInfo;

enum class FollowBehaviour { Clamp = 0, Warp = 1 };

class TrackFollow : public Engine::Script<TrackFollow> {
public:
    Engine::Handle<TrackBuilder::TrackInfo> TrackInfo;
    // Clamp stops at the ends; Warp wraps round to the start (and, once, from before the start to
    // the end).
    FollowBehaviour Behaviour = FollowBehaviour::Clamp;
    bool LookForward = false;
    // With LookForward: turn about world up only, so the object stays upright on a slope. The
    // runner needs it: its body under this object rises and falls along world y, and a frame
    // pitched by the slope turned those moves into steps along the road and, once the road turned,
    // across it, until the runner stood metres off its track.
    bool Upright = false;
    // Start on the nearest of 64 samples per segment instead of at the start.
    bool SnapToCurve = false;
    // Euler angles in degrees composed onto the object's rotation on every move.
    Engine::Vector3 Rotation{0};
    int EvaluationResolution = 1024;

    // Advances by `distance` (negative goes back) and places and turns the object.
    void Move(float distance);

    // Progress along the track, and the end taken at start-up.
    float Distance() const { return _dist; }
    float MaxDistance() const { return _maxDist; }

    template <class V>
    void Reflect(V& v) {
        Engine::Behaviour::Reflect(v);
        v.Field("TrackInfo", TrackInfo, Engine::FieldFlag::Required);
        v.Field("Behaviour", Behaviour);
        v.Field("LookForward", LookForward);
        v.Field("Upright", Upright);
        v.Field("SnapToCurve", SnapToCurve);
        v.Field("Rotation", Rotation);
        v.Field("EvaluationResolution", EvaluationResolution);
        v.Handler("Move", &TrackFollow::Move);
    }

protected:
    void Start() override;

private:
    float Bounded(float dist) const;
    const Engine::Quaternion& Turn();

    // Whose track is followed, fixed at start-up.
    Engine::Handle<TrackBuilder::TrackInfo> _track;
    float _dist = 0;
    float _maxDist = 0;
    // With LookForward: the direction of the last move that changed the position; world +z until
    // the first one.
    Engine::Vector3 _facing = Engine::Math::kForward;
    // Rotation's quaternion, and the angles it was made from.
    Engine::Quaternion _turn = Engine::Math::Identity();
    Engine::Vector3 _turnOf{0};
    bool _turnKnown = false;
};

}  // namespace Tarvex::TrackBuilder

template <>
struct Engine::EnumNames<Tarvex::TrackBuilder::FollowBehaviour> {
    static constexpr std::pair<Tarvex::TrackBuilder::FollowBehaviour, const char*> values[] = {
        {Tarvex::TrackBuilder::FollowBehaviour::Clamp, "Clamp"}, {Tarvex::TrackBuilder::FollowBehaviour::Warp, "Warp"}};
};
