#pragma once
// Routines: C++20 coroutines that a component runs over several frames.
//
//     Engine::Routine Blink(Light& light) {
//         for (;;) { light.On(); co_await Engine::WaitSeconds{0.5f}; light.Off(); co_await Engine::NextFrame{}; }
//     }
//     StartRoutine(Blink(light));
//
// A routine runs at once up to its first co_await, then resumes at step 5 of the frame when its
// wait is over. It stops when it returns, when it is stopped by handle or with StopAllRoutines,
// and when its host is destroyed or its host's object is deactivated. An error thrown inside it
// ends it and is logged.
#include <exception>
#include <functional>
#include <utility>
#include "engine/core/Coroutine.h"

namespace Engine {

// Resume at the next frame.
struct NextFrame {};
// Resume once this many scaled seconds have passed: holds while the time scale is 0.
struct WaitSeconds {
    float seconds;
};
// Resume once this many real seconds have passed, whatever the time scale.
struct WaitRealtime {
    float seconds;
};
// Resume at the first frame where the condition holds (checked every frame).
struct WaitUntil {
    std::function<bool()> condition;
};

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    long long frame = 0;  // the frame the wait began in
    double until = 0;     // the clock reading it waits for
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        // Set by the scheduler before each resume so that awaits can read the clocks.
        long long frame = 0;
        double scaledNow = 0;
        double realNow = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) {
            wait = {WaitKind::NextFrame, frame, 0, {}};
            return {};
        }
        std::suspend_always await_transform(WaitSeconds w) {
            wait = {WaitKind::ScaledSeconds, frame, scaledNow + w.seconds, {}};
            return {};
        }
        std::suspend_always await_transform(WaitRealtime w) {
            wait = {WaitKind::RealSeconds, frame, realNow + w.seconds, {}};
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) {
            wait = {WaitKind::Until, frame, 0, std::move(w.condition)};
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(_handle, nullptr); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// Identifies a started routine; 0 is "none". Stopping a finished routine does nothing.
struct RoutineId {
    unsigned long long value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

}  // namespace Engine
