#pragma once
// A timed routine run by a host component: a start callback, a progress callback with the
// elapsed game time (every frame, or every `step` seconds), and an end callback once the elapsed
// time passes the duration. The last progress call always receives the duration itself.
//
//     auto fade = BetterCoroutine::CreateCoroutine(*this, 0.5f, 0, {}, [&](float t) { Fade(t / 0.5f); });
//
// A run ends normally (end callback, IsRunning false), or is cut off by Stop, by the host's
// destruction or deactivation, or by this object's destruction (no end callback; IsRunning stays
// as it was). Duration and step are read at every check, so UpdateTiming reaches a running run;
// the mode (every frame or stepped) is chosen when a run begins. Each Start begins another run
// on the same elapsed time; Stop stops the latest. Costs: one routine per run.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"

namespace Tarvex::Utility {

class BetterCoroutine {
public:
    BetterCoroutine(Engine::Behaviour& host, float delay = 1.0f, float step = 0.0f, Engine::Callback startCallback = {},
                    Engine::ProgressCallback actionCallback = {}, Engine::Callback endCallback = {});
    ~BetterCoroutine();
    BetterCoroutine(const BetterCoroutine&) = delete;
    BetterCoroutine& operator=(const BetterCoroutine&) = delete;

    // A started run.
    static std::unique_ptr<BetterCoroutine> CreateCoroutine(Engine::Behaviour& host, float delay = 1.0f,
                                                            float step = 0.0f, Engine::Callback startCallback = {},
                                                            Engine::ProgressCallback actionCallback = {},
                                                            Engine::Callback endCallback = {});
    // `callback` runs in the first frame in which the elapsed game time exceeds `delay`.
    static std::unique_ptr<BetterCoroutine> CreateCoroutine(Engine::Behaviour& host, float delay,
                                                            Engine::Callback callback);

    void UpdateTiming(float delay, float step = 0.0f);
    void SetStartCallback(Engine::Callback callback) { _startCallback = std::move(callback); }
    void SetActionCallback(Engine::ProgressCallback callback) { _actionCallback = std::move(callback); }
    void SetEndCallback(Engine::Callback callback) { _endCallback = std::move(callback); }

    // Begins a run; its first step (and, for a duration below 0, the whole run) happens now.
    void Start();
    // Stops the latest run without callbacks.
    void Stop();

    float Duration() const { return _delay; }
    bool IsRunning() const { return _running; }

private:
    Engine::Routine Run();

    Engine::RoutineId _routine;
    bool _running = false;
    Engine::Handle<Engine::Behaviour> _behaviour;
    float _delay;
    float _time = 0;
    float _step;
    Engine::Callback _startCallback;
    Engine::ProgressCallback _actionCallback;
    Engine::Callback _endCallback;
    std::vector<Engine::RoutineId> _runs;  // every run started, stopped with this object
};

}  // namespace Tarvex::Utility
