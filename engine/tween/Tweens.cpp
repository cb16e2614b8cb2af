#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/tween/detail/TweenRecord.h"

namespace Engine {

namespace {

// How close to its end a tween's clock must come to count as there (see the header's timing).
constexpr double kEndTolerance = 1e-6;

}  // namespace

// Marks a manager call that may run tween code (getters, setters, completions). While any is
// on the stack, ended records stay where they are, so none is recycled under running code.
struct Tweens::Busy {
    explicit Busy(Tweens& tweens) : tweens(tweens) { ++tweens._busy; }
    ~Busy() {
        // The count drops first, since compaction tests for zero; with nested guards only the
        // outermost one recycles.
        --tweens._busy;
        tweens.CompactUnlessBusy();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    Tweens& tweens;
};

// A pool as large as a level keeps running at once (level 10's bars and the goal's tweens), made
// with the world, so that the first tweens of a level allocate nothing.
Tweens::Tweens() { Reserve(kInitialPool); }
Tweens::~Tweens() = default;

void Tweens::OnAdded(World& world) { _world = &world; }

World& Tweens::world() const {
    if (!_world) throw InvalidOperationError("the tween manager is used before it was added to a world");
    return *_world;
}

// ---------------------------------------------------------------- starting

Tween Tweens::Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration) {
    return Start(target, FloatChannel{std::move(get), std::move(set), to}, duration);
}

Tween Tweens::Alpha(Object* target, std::function<Color()> get, std::function<void(const Color&)> set, float to,
                    float duration) {
    // Copies the getter because the writer below needs it as well, to fetch the current red, green
    // and blue.
    auto readAlpha = [get] { return get().a; };
    auto writeAlpha = [get, set = std::move(set)](float alpha) {
        Color color = get();
        color.a = alpha;
        set(color);
    };
    return Float(target, std::move(readAlpha), std::move(writeAlpha), to, duration);
}

Tween Tweens::Move(Transform& transform, const Vector3& to, float duration) {
    return Start(&transform,
                 TransformChannel{&Transform::LocalPosition, &Transform::SetLocalPosition, glm::bvec3(true), to},
                 duration);
}

Tween Tweens::MoveAxis(Transform& transform, int axis, float to, float duration) {
    glm::bvec3 axes(false);
    // For axis 1 and a target of 5 the mask is (false, true, false) and the end is (0, 5, 0); the
    // mask marks those zeros as not meant.
    axes[axis] = true;
    Vector3 end(0);
    end[axis] = to;
    return Start(&transform, TransformChannel{&Transform::LocalPosition, &Transform::SetLocalPosition, axes, end},
                 duration);
}

Tween Tweens::Scale(Transform& transform, const Vector3& to, float duration) {
    return Start(&transform, TransformChannel{&Transform::LocalScale, &Transform::SetLocalScale, glm::bvec3(true), to},
                 duration);
}

Tween Tweens::Shake(Transform& transform, float duration, const Vector3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    return Start(&transform, ShakeChannel{ShakePath(world().random(), strength, vibrato, randomness, fadeOut)},
                 duration);
}

Tween Tweens::DelayedCall(float delay, Callback action, Object* owner) {
    // The wait is stored as the duration, so a later SetDelay adds to it: DelayedCall(1) with
    // SetDelay(0.5) fires after 1.5 seconds.
    return Start(owner, CallChannel{}, delay).OnComplete(std::move(action));
}

Tween Tweens::Start(Object* target, TweenChannel channel, float duration) {
    // Read before a record is taken: world() throws when there is no world yet, and the list is
    // then still untouched.
    long long frame = world().time().FrameCount();
    TweenRecord& record = NewRecord();
    record.id = _nextId++;
    record.running = true;
    record.ease = _defaultEase;
    record.createdFrame = frame;
    record.duration = std::max(0.f, duration);  // also turns NaN into 0
    record.channel = std::move(channel);
    if (target) {
        record.target = Handle<Object>(*target);
        record.targeted = true;
        // Stays null for a target that is not a Component; the error boundary then has no
        // component to name.
        record.guarded = dynamic_cast<const Component*>(target);
    }
    return Tween(*this, record);
}

TweenRecord& Tweens::NewRecord() {
    std::unique_ptr<TweenRecord> record;
    if (_spare.empty()) {
        record = std::make_unique<TweenRecord>();
        // The pool may come back whole at once: room for it now, while it grows, not in Compact.
        size_t pool = _records.size() + 1;
        if (_spare.capacity() < pool) _spare.reserve(std::max(pool, 2 * _spare.capacity()));
    } else {
        record = std::move(_spare.back());
        _spare.pop_back();
    }
    TweenRecord& ref = *record;
    _records.push_back(std::move(record));
    return ref;
}

// ---------------------------------------------------------------- stepping

void Tweens::OnAnimate(World& world) {
    const Time& time = world.time();
    float scaled = time.DeltaTime();
    float real = time.UnscaledDeltaTime();
    long long frame = time.FrameCount();
    Busy busy(*this);
    // By index: tween code may start tweens, which appends to (and may move) the list of records.
    for (size_t i = 0, count = _records.size(); i < count; ++i) {
        TweenRecord& record = *_records[i];
        // Skips records that ended earlier in this pass and tweens created during this frame,
        // whose time has already been counted.
        if (!record.running || record.createdFrame >= frame) continue;
        if (record.TargetLost()) {
            Retire(record);
            continue;
        }
        Advance(record, record.clock == TweenClock::Real ? real : scaled);
    }
}

// With delay 0.2, duration 0.4 and 0.3 seconds elapsed, the tween has moved for 0.1 seconds, which
// is progress 0.25.
void Tweens::Advance(TweenRecord& record, float seconds) {
    record.elapsed += seconds;
    double moving = record.elapsed - record.delay;
    if (moving + kEndTolerance < 0) return;
    // A zero duration always ends here, so the division below never sees zero.
    if (moving + kEndTolerance >= record.duration) {
        Finish(record);
        return;
    }
    Drive(record, Evaluate(record.ease, static_cast<float>(moving / record.duration)));
}

// Returns true only if the write succeeded and the tween is still running afterwards. An error
// inside the guard skips the last assignment, leaving driven false, and the tween is retired.
bool Tweens::Drive(TweenRecord& record, float share) {
    bool driven = false;
    world().Guard(record.guarded, "tween update", [&] {
        Object* target = record.target.Get();
        std::visit(
            [&](auto& channel) {
                // Beginning waits for the first write, so the start value is read after the delay.
                // A tween completed while still waiting begins here too, directly with share 1.
                if (!record.begun) {
                    record.begun = true;
                    channel.Begin(target);
                }
                channel.Apply(target, share, record.snapping);
            },
            record.channel);
        driven = true;
    });
    if (!driven) Retire(record);
    return driven && record.running;  // a setter may have killed its own tween
}

// Writes the end value, then retires the record before its completion runs, so the completion
// already finds its own tween inactive and cannot complete it again.
void Tweens::Finish(TweenRecord& record) {
    if (record.ending) return;  // a setter completing its own tween
    record.ending = true;
    if (!Drive(record, 1)) return;
    Retire(record);
    // Moved out so that the action no longer depends on the record.
    Callback completion = std::move(record.onComplete);
    if (completion) world().Guard(record.guarded, "tween completion", completion);
}

// Leaves the record in its slot, because callers may be looping over the list or still using the
// reference.
void Tweens::Retire(TweenRecord& record) {
    record.running = false;
    _retired = true;
}

// ---------------------------------------------------------------- stopping

void Tweens::KillAll() {
    for (auto& record : _records) Retire(*record);
    CompactUnlessBusy();
}

// Runs no tween code itself, so it needs no Busy guard; compaction waits until the loop is over.
int Tweens::Kill(const Object& target) {
    int killed = 0;
    for (auto& record : _records)
        if (record->running && record->target.Get() == &target) {
            Retire(*record);
            ++killed;
        }
    CompactUnlessBusy();
    return killed;
}

int Tweens::Complete(const Object& target) {
    Busy busy(*this);
    int completed = 0;
    // The count is taken once, so tweens appended by completions are not visited.
    for (size_t i = 0, count = _records.size(); i < count; ++i) {
        TweenRecord& record = *_records[i];
        // A tween already finishing further up the stack is skipped, and so is not counted twice.
        if (record.running && !record.ending && record.target.Get() == &target) {
            Finish(record);
            ++completed;
        }
    }
    return completed;
}

void Tweens::KillOne(TweenRecord& record) {
    Retire(record);
    CompactUnlessBusy();
}

// The guard keeps the record from being recycled while Finish still uses it. A lost target drops
// the tween without its completion.
void Tweens::CompleteOne(TweenRecord& record) {
    Busy busy(*this);
    if (record.TargetLost())
        Retire(record);
    else
        Finish(record);
}

// Counts flags rather than taking the list size, since ended records can linger while a guard is
// alive.
int Tweens::ActiveCount() const {
    return static_cast<int>(std::count_if(_records.begin(), _records.end(), [](auto& r) { return r->running; }));
}

void Tweens::Reserve(int count) {
    // Both lists get full capacity because any record may sit in either. With 30 listed, 10 spare
    // and 100 wanted, 60 records are added.
    size_t wanted = static_cast<size_t>(std::max(0, count));
    _records.reserve(wanted);
    _spare.reserve(wanted);
    while (_records.size() + _spare.size() < wanted) _spare.push_back(std::make_unique<TweenRecord>());
}

void Tweens::CompactUnlessBusy() {
    if (_busy == 0 && _retired) Compact();
}

// Moves ended records to the pool, keeping the others in creation order; allocates nothing once
// the pool has grown to the game's largest number of tweens.
void Tweens::Compact() {
    _retired = false;
    size_t kept = 0;
    for (size_t i = 0; i < _records.size(); ++i) {
        // For running, ended, running, the third record moves into slot 1 and kept ends at 2.
        if (_records[i]->running) {
            if (kept != i) _records[kept] = std::move(_records[i]);
            ++kept;
            continue;
        }
        *_records[i] = TweenRecord{};  // releases what its functions captured
        _spare.push_back(std::move(_records[i]));
    }
    // Cuts off the tail, whose pointers have all been moved out by now.
    _records.resize(kept);
}

}  // namespace Engine
