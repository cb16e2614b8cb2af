#pragma once
// Frame time of a world. Scaled time stops when the time scale is 0 (the pause); real time never
// does. Frame time is the real frame time clamped to kMaxFrameTime, times the time scale.
#include <chrono>
#include <memory>

namespace Engine {

// Where a world's real frame time comes from.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Real seconds since the previous call (or since construction for the first).
    virtual double Advance() = 0;
};

// The device's steady clock, for interactive runs.
class DeviceClock final : public FrameClock {
public:
    DeviceClock() : _last(std::chrono::steady_clock::now()) {}
    double Advance() override;

private:
    std::chrono::steady_clock::time_point _last;
};

// A fixed frame time, for headless runs and tests: every frame lasts exactly `step` seconds.
class FixedStepClock final : public FrameClock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : _step(step) {}
    double Advance() override { return _step; }
    void SetStep(double step) { _step = step; }

private:
    double _step;
};

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxFrameTime = 0.3333f;

    // Scaled seconds of this frame; inside FixedUpdate and the physics step, the fixed step.
    float DeltaTime() const { return _inFixedStep ? kFixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return kFixedDeltaTime; }
    // Scaled seconds since the world started.
    float TimeSinceStart() const { return static_cast<float>(_time); }
    double TimeSinceStartPrecise() const { return _time; }
    // Real seconds since the world started, untouched by the time scale.
    float RealtimeSinceStartup() const { return static_cast<float>(_realTime); }
    double RealtimePrecise() const { return _realTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    // Frames begun so far; the first frame is 1.
    long long FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }

private:
    friend class World;
    void BeginFrame(double realSeconds);

    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    double _time = 0;
    double _realTime = 0;
    float _timeScale = 1;
    long long _frameCount = 0;
    bool _inFixedStep = false;
    double _fixedAccumulator = 0;
};

}  // namespace Engine
