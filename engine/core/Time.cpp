/*
 * Measures real frame time and advances a world's clocks by it.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

double DeviceClock::Advance() {
    auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - _last).count();
    _last = now;
    return seconds;
}

void Time::BeginFrame(double realSeconds) {
    ++_frameCount;
    _realTime += realSeconds;
    // A 2 s stall moves scaled time by only 0.3333 s at scale 1, while _realTime takes the full 2
    // s.
    _unscaledDeltaTime = static_cast<float>(std::min(realSeconds, static_cast<double>(kMaxFrameTime)));
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _time += _deltaTime;
    _fixedAccumulator += _deltaTime;
}

}  // namespace Engine
