#pragma once
// Waits `duration` seconds when told to start (game time, or real time with isRealtime) and then
// invokes `callback`. Every StartTimer starts another wait; CancelTimer and destruction stop the
// latest one only.
#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"

namespace Tarvex::Utility {

class TimerHelper : public Engine::Script<TimerHelper> {
public:
    float duration = 0;
    // Real time, unaffected by the pause; otherwise scaled game time.
    bool isRealtime = false;
    Engine::EventList<> callback;

    void StartTimer();
    void CancelTimer();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("duration", duration);
        v.Field("isRealtime", isRealtime);
        v.Field("callback", callback);
        v.Handler("StartTimer", &TimerHelper::StartTimer);
        v.Handler("CancelTimer", &TimerHelper::CancelTimer);
    }

protected:
    void OnDestroy() override { StopTimerCoroutine(); }

private:
    Engine::Routine Wait();
    void StopTimerCoroutine();

    Engine::RoutineId timerCoroutine;  // the latest wait; never cleared
};

}  // namespace Tarvex::Utility
