#pragma once
// Face of engine/tween: game code includes Tweens.h (with Tween.h and Ease.h); channels, records
// and shake paths in detail/ are the manager's own.
// The tween manager of a world: eased tweens of floats, colour alphas, a transform's local
// position and scale, shakes of a local position, and delayed calls. Easing curves come from
// tweeny (see Ease.h); timing, targets and completions are the manager's own.
//
//     world.AddSystem<Engine::Tweens>();                       // once, when the world is set up
//     auto& tweens = world().Get<Engine::Tweens>();            // from any component
//     tweens.Scale(panel, Vector3(1), 0.5f).SetEase(Engine::Ease::OutBack);
//     tweens.MoveX(bar, -4, 0.25f).SetDelay(1).OnComplete([this] { Close(); });
//     tweens.DelayedCall(1, [this] { Explode(); }, this).SetClock(Engine::TweenClock::Real);
//     tweens.Float(renderer, [=] { return GetParam(); }, [=](float v) { SetParam(v); }, 1, 2);
//
// Timing. Tweens advance at step 6 of the frame, by the frame's scaled time or, with
// TweenClock::Real, by its unscaled frame time. A tween counts from the moment it is created, as a
// routine's wait does: the frame it is created in has already been counted, so it first advances
// in the next frame (and a tween started by a completion never advances twice in one frame). It
// waits out its delay, reads its start value, then moves for its duration; time left over in the
// frame where the delay ends goes into the motion. It ends in the first frame by which delay +
// duration has passed (within a microsecond, so that a whole number of frames ends on its frame
// despite float rounding): it writes its end value exactly, then its completion runs. Tweens are
// stepped in creation order, so when several drive one value the newest one's write stands.
//
// Targets. A tween of a transform targets that Transform; Float and Alpha target what they are
// given (nullptr: nothing), a delayed call its owner. Targets are held weakly: a tween whose
// target is destroyed is dropped silently, without its completion, so getters, setters and
// completions that use the target never see it gone. Kill and Complete match this exact target.
//
// Errors. Completions run inside the world's error boundary as "tween completion", getters and
// setters as "tween update", named after the target when it is a component. An error in a getter
// or setter ends its tween without completion; an error in a completion ends that completion only.
// Completions, getters and setters may start, kill and complete tweens (KillAll included).
//
// Costs. Records are pooled: stepping allocates nothing, and starting a tween allocates only when
// the pool grows (see Reserve), for getter and setter captures beyond std::function's small
// buffer, and for a shake's turning points. bench/tween_bench.cpp measures 1,000 tweens per frame.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/core/Transform.h"
#include "engine/data/EventList.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenChannel.h"

namespace Engine {

class World;

class Tweens final : public System {
public:
    static constexpr int kInitialPool = 32;
    Tweens();
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    void OnAdded(World& world) override;
    void OnAnimate(World& world) override;

    // ---- starting (each returns the handle that configures the new tween)
    // Any float through a getter and a setter; `target` is what the value belongs to (a material
    // parameter's renderer, a component's field) or nullptr.
    Tween Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to, float duration);
    // The alpha of a colour through a getter and a setter; red, green and blue are written back as
    // the getter gives them at every step.
    Tween Alpha(Object* target, std::function<Color()> get, std::function<void(const Color&)> set, float to,
                float duration);
    // Local position, all axes or one; the other axes stay free for other code to move.
    Tween Move(Transform& transform, const Vector3& to, float duration);
    Tween MoveX(Transform& transform, float to, float duration) { return MoveAxis(transform, 0, to, duration); }
    Tween MoveY(Transform& transform, float to, float duration) { return MoveAxis(transform, 1, to, duration); }
    Tween MoveZ(Transform& transform, float to, float duration) { return MoveAxis(transform, 2, to, duration); }
    Tween Scale(Transform& transform, const Vector3& to, float duration);
    // Shakes the local position around where it is when the shake begins (see ShakePath): `vibrato`
    // turning points, each at most `strength` away per axis, directions varied by `randomness`
    // degrees, shrinking towards the end with `fadeOut`. The world's random source draws the path.
    // The easing warps the shake's progress; at its end the transform is back at rest exactly.
    Tween Shake(Transform& transform, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90,
                bool fadeOut = true);
    // Calls `action` once `delay` seconds have passed; dropped silently if `owner` is destroyed first.
    Tween DelayedCall(float delay, Callback action, Object* owner = nullptr);

    // ---- stopping
    // Stops every tween and pending delayed call at once; no completion runs.
    void KillAll();
    // Stops the tweens of `target` where they are, without completions; returns how many.
    int Kill(const Object& target);
    // Brings the tweens of `target` to their end values (a shake to rest) and runs their
    // completions, in creation order; tweens that those completions start keep running.
    // Returns how many were completed.
    int Complete(const Object& target);

    // Tweens and delayed calls not yet ended, killed or dropped.
    int ActiveCount() const;
    // Grows the record pool to `count` tweens at once (those running plus those that end in one
    // frame), so that starting tweens allocates nothing until the game runs more than that.
    void Reserve(int count);
    // The easing of every tween that names none (and of Ease::Unset); out-quad unless changed.
    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease == Ease::Unset ? kDefaultEase : ease; }

private:
    friend class Tween;
    struct Busy;

    World& world() const;
    Tween MoveAxis(Transform& transform, int axis, float to, float duration);
    Tween Start(Object* target, TweenChannel channel, float duration);
    TweenRecord& NewRecord();
    void Advance(TweenRecord& record, float seconds);
    bool Drive(TweenRecord& record, float share);
    void Finish(TweenRecord& record);
    void Retire(TweenRecord& record);
    void KillOne(TweenRecord& record);
    void CompleteOne(TweenRecord& record);
    void CompactUnlessBusy();
    void Compact();

    World* _world = nullptr;
    Ease _defaultEase = kDefaultEase;
    uint64_t _nextId = 1;
    int _busy = 0;          // depth of manager calls that run tween code; records are recycled at 0
    bool _retired = false;  // some record in _records has ended and awaits recycling
    std::vector<std::unique_ptr<TweenRecord>> _records;  // creation order, so ids ascend
    std::vector<std::unique_ptr<TweenRecord>> _spare;
};

}  // namespace Engine
