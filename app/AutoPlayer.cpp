#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/data/Constant.h"
#include "engine/data/SharedVariable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/CameraAnimations.h"
#include "game/gameplay/Item.h"
#include "game/gameplay/Obstacle.h"
#include "game/gameplay/PlayerJump.h"
#include "game/track/PlayerController.h"
#include "game/track/TrackFollow.h"
#include "game/track/TrackInfo.h"

namespace {

// The active ones, as World::FindObjectsOfType finds them, into a list kept between plans and
// sized once to the world's objects, so that it does not grow a step at a time.
template <class T>
void FindActive(const Engine::World& world, std::vector<T*>& out) {
    out.clear();
    out.reserve(world.ObjectCount());
    for (auto& object : world.Objects())
        if (object->ActiveInHierarchy()) object->GetComponents(out);
}

using namespace Engine;
using Tarvex::TrackBuilder::Track;
using Tarvex::TrackBuilder::TrackFollow;

// Press and release must name the same pointer, so both use this key.
constexpr PointerTracker::Key kFinger = 1;
constexpr long long kDismissEvery = 90;  // frames between taps on an end screen
constexpr float kEdgeMargin = 0.35f;     // metres before a gap's edge to take off

// Reads one field of a component by its scene-data name (the jump's velocity is private data).
template <class T>
struct FieldReader {
    const char* name;
    // Stays null unless a field matches both the name and the exact type T. It points into the
    // component, so use it only while the component lives.
    const T* found = nullptr;
    template <class F>
    void Field(const char* field, F& value, FieldFlag = FieldFlag::None) {
        // The type test is made at compile time: the address of a field of another type could not
        // be stored in `found`, and that branch must not be compiled.
        if constexpr (std::is_same_v<F, T>)
            if (std::string(field) == name) found = &value;
    }
    template <class M>
    void Handler(const char*, M) {}
};

// `localPoint` is relative to the track's origin; callers subtract the origin first.
float DistanceOf(const Track& track, const Vector3& localPoint) {
    return track.GetDistanceFromTime(track.EvaluateNearestTimeOnCurve(localPoint, 64));
}

}  // namespace

// A world without the "inputEnable" asset counts as always running. The lookup is repeated until
// it succeeds, then the pointer is kept.
bool AutoPlayer::RunIsOn() {
    if (!_inputEnable) _inputEnable = _world.FindAsset<SharedBool>("inputEnable");
    return !_inputEnable || _inputEnable->Value();
}

// A tap would skip it: the plan keeps the introduction's full length, as a player who waits sees it.
bool AutoPlayer::IntroRunning() {
    CameraAnimations* cameras = _cameras.Get();
    if (!cameras || !cameras->gameObject().ActiveInHierarchy()) {
        cameras = _world.FindObjectOfType<CameraAnimations>();
        _cameras = cameras;
    }
    return cameras && cameras->IntroRunning();
}

PlayerController* AutoPlayer::Controller() {
    if (PlayerController* known = _controller.Get(); known && known->gameObject().ActiveInHierarchy()) return known;
    PlayerController* found = _world.FindObjectOfType<PlayerController>();
    _controller = found;
    return found;
}

void AutoPlayer::Sample(const InputFrame& frame, PointerTracker& pointers) {
    if (_releaseAt >= 0 && frame.frame >= _releaseAt && pointers.CanRelease(kFinger)) {
        pointers.Release(kFinger, frame.screenSize * 0.5f);
        _releaseAt = -1;
    }
    PlayerController* controller = Controller();
    TrackFollow* follower = controller ? controller->GetComponent<TrackFollow>() : nullptr;
    if (!RunIsOn() || !follower || follower->MaxDistance() <= 0) {
        if (!RunIsOn() && frame.frame - _lastDismiss >= kDismissEvery && !IntroRunning()) {
            Tap(pointers, frame);
            _lastDismiss = frame.frame;
        }
        return;
    }
    if (_planned.Get() != follower) PlanLevel(*follower);
    float distance = follower->Distance();
    if (_next < _taps.size() && distance >= _taps[_next]) {
        Tap(pointers, frame);
        while (_next < _taps.size() && _taps[_next] <= distance) ++_next;
    }
}

void AutoPlayer::Tap(PointerTracker& pointers, const InputFrame& frame) {
    if (!pointers.CanPress(kFinger)) return;
    Vector2 centre = frame.screenSize.x > 0 ? frame.screenSize * 0.5f : Vector2(270, 480);
    pointers.Press(kFinger, centre);
    // A press at frame 100 is lifted by the first sample at frame 102 or later.
    _releaseAt = frame.frame + 2;
}

void AutoPlayer::PlanLevel(TrackFollow& follower) {
    _planned = Handle<TrackFollow>(follower);
    _taps.clear();
    _next = 0;
    Track& track = follower.TrackInfo->Track;
    Vector3 origin = follower.TrackInfo->transform().Position();

    Jump jump;
    jump.speed = follower.GetComponent<PlayerController>()->Speed;
    if (auto* physics = _world.TryGet<Physics>()) jump.gravity = std::max(0.1f, -physics->Gravity().y);
    if (auto* playerJump = follower.gameObject().GetComponentInChildren<PlayerJump>(true)) {
        FieldReader<AssetRef<ConstVector3>> reader{"forceDirection"};
        playerJump->Reflect(reader);
        if (reader.found && *reader.found) jump.velocity = (*reader.found)->Value().y;
    }
    if (jump.velocity <= 0 || jump.speed <= 0) return;
    float apexHeight = jump.velocity * jump.velocity / (2 * jump.gravity);
    float flight = jump.speed * jump.AirTime();
    float toApex = jump.speed * jump.TimeToApex();

    struct Wish {
        float at;
        bool second;  // a second tap in the air: kept even though a jump is on
    };
    // Every list at its full size at once: a plan is made as the run starts, in play.
    FindActive(_world, _obstacles);
    FindActive(_world, _items);
    int segments = track.SegmentCount();
    std::vector<Wish> wishes;
    wishes.reserve(static_cast<size_t>(std::max(0, segments)) + 1 + _obstacles.size() + _items.size());

    // Gaps: runs of disabled segments. Take off at the edge; tap again at the top when one jump
    // does not cover the opening.
    for (int i = 0; i < segments; ++i) {
        if (track.GetSegmentStatus(i)) continue;
        int j = i;
        while (j + 1 < segments && !track.GetSegmentStatus(j + 1)) ++j;
        float from = track.GetDistanceFromTime(static_cast<float>(i));
        float to = track.GetDistanceFromTime(static_cast<float>(j + 1));
        float needed = to - from + 2 * kEdgeMargin;
        float takeOff = from - std::max(kEdgeMargin, (flight - needed) * 0.5f);
        wishes.push_back({takeOff, false});
        if (needed > flight) wishes.push_back({takeOff + toApex, true});
        i = j;
    }
    // Bars and spinning parts: be at the top of the jump above them.
    for (Obstacle* obstacle : _obstacles) {
        auto* collider = obstacle->GetComponent<Collider>();
        Vector3 centre = collider ? collider->WorldBounds().Center() : obstacle->transform().Position();
        wishes.push_back({DistanceOf(track, centre - origin) - toApex, false});
    }
    // Balls out of reach from the ground but under the top of a jump.
    for (Item* item : _items) {
        Vector3 local = item->transform().Position() - origin;
        float t = track.EvaluateNearestTimeOnCurve(local, 64);
        float height = local.y - track.EvaluateTime(t).y - 0.5f;  // above the character's middle
        if (height < 0.6f || height > 0.9f * apexHeight) continue;
        float rise =
            (jump.velocity - std::sqrt(jump.velocity * jump.velocity - 2 * jump.gravity * height)) / jump.gravity;
        wishes.push_back({track.GetDistanceFromTime(t) - jump.speed * rise, false});
    }

    std::sort(wishes.begin(), wishes.end(), [](const Wish& a, const Wish& b) { return a.at < b.at; });
    _taps.reserve(wishes.size());
    float landed = -1e9f;
    for (const Wish& wish : wishes) {
        if (wish.second) {
            _taps.push_back(wish.at);
            landed = std::max(landed, wish.at + flight);
        } else if (wish.at >= landed) {
            _taps.push_back(wish.at);
            landed = wish.at + flight;
        }
    }
    std::sort(_taps.begin(), _taps.end());
    float start = follower.Distance();
    while (_next < _taps.size() && _taps[_next] < start) ++_next;
    _world.log().Info("autoplay: {} taps planned over {:.0f} m, at{}{:.1f}", _taps.size(), follower.MaxDistance(),
                      _taps.empty() ? "" : " ", fmt::join(_taps, " "));
}
