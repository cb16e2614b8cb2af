/*
 * Runs timed callbacks as a coroutine on a host behaviour. Start hands Run to the host and records
 * its id; Run then resumes once a frame and adds the frame time until the duration is exceeded.
 * Runs share `_time` and the callbacks: a second Start during a run sets the time back to 0, and
 * from then on both runs add to it.
 */
#include "game/utility/BetterCoroutine.h"

#include "engine/core/World.h"

namespace Tarvex::Utility {

using namespace Engine;

BetterCoroutine::BetterCoroutine(Behaviour& host, float delay, float step, Callback startCallback,
                                 ProgressCallback actionCallback, Callback endCallback)
    : _behaviour(host),
      _delay(delay),
      _step(step),
      _startCallback(std::move(startCallback)),
      _actionCallback(std::move(actionCallback)),
      _endCallback(std::move(endCallback)) {}

BetterCoroutine::~BetterCoroutine() {
    // The runs read this object's fields: none may outlive it.
    if (Behaviour* host = _behaviour.Get())
        for (RoutineId run : _runs) host->StopRoutine(run);
}

// The caller owns the result and must keep it: dropping the pointer destroys the object and cuts
// the run off.
std::unique_ptr<BetterCoroutine> BetterCoroutine::CreateCoroutine(Behaviour& host, float delay, float step,
                                                                  Callback startCallback,
                                                                  ProgressCallback actionCallback,
                                                                  Callback endCallback) {
    auto routine = std::make_unique<BetterCoroutine>(host, delay, step, std::move(startCallback),
                                                     std::move(actionCallback), std::move(endCallback));
    routine->Start();
    return routine;
}

std::unique_ptr<BetterCoroutine> BetterCoroutine::CreateCoroutine(Behaviour& host, float delay, Callback callback) {
    return CreateCoroutine(host, delay, 0.0f, {}, {}, std::move(callback));
}

void BetterCoroutine::UpdateTiming(float delay, float step) {
    _delay = delay;
    _step = step;
}

void BetterCoroutine::Start() {
    _routine = _behaviour->StartRoutine(Run());
    _runs.push_back(_routine);
}

void BetterCoroutine::Stop() { _behaviour->StopRoutine(_routine); }

Routine BetterCoroutine::Run() {
    _running = true;
    _time = 0;
    InvokeIfPresent(_startCallback);
    const bool stepped = _step > 0;
    float counter = 0;
    // The comparison is strict: a duration of 0 still waits for at least one frame, since 0 > 0 is
    // false, while a negative one skips the loop.
    while (!(_time > _delay)) {
        co_await NextFrame{};
        float frame = _behaviour->world().time().DeltaTime();
        _time += frame;
        if (stepped) {
            counter += frame;
            if (counter < _step) continue;
            // With a step of 0.1 s and frames of 0.04 s, the counter reaches 0.12 on the third
            // frame, so progress calls come 0.12 s apart.
            counter = 0;  // the overshoot is dropped
        }
        if (_actionCallback) _actionCallback(_time);
    }
    // The loop may have reported a time past the end, such as 0.51 for a duration of 0.5; this
    // call brings the receiver back to exactly 0.5 before the end callback.
    if (_actionCallback) _actionCallback(_delay);
    InvokeIfPresent(_endCallback);
    _running = false;
}

}  // namespace Tarvex::Utility
