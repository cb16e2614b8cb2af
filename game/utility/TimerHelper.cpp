/*
 * Runs the wait as a coroutine whose id is kept for cancelling.
 */
#include "game/utility/TimerHelper.h"

namespace Tarvex::Utility {

using namespace Engine;

void TimerHelper::StartTimer() { timerCoroutine = StartRoutine(Wait()); }

void TimerHelper::CancelTimer() { StopTimerCoroutine(); }

void TimerHelper::StopTimerCoroutine() {
    // The id outlives its wait, so StopRoutine may receive one that has already finished.
    if (timerCoroutine) StopRoutine(timerCoroutine);
}

Routine TimerHelper::Wait() {
    const float seconds = duration;
    if (isRealtime)
        co_await WaitRealtime{seconds};
    else
        co_await WaitSeconds{seconds};
    callback.Invoke();
}

}  // namespace Tarvex::Utility
