#pragma once
// The last word on a runner who has left the road where no gap volume could see it (a fall through
// the road, a flight that never lands): armed while the runner runs, it fails the level as a gap
// does, by raising `onGapEnter`, once the runner's `feet` are more than `maxDepth` metres below the
// road or the runner has not touched the road (`isGrounded`) for more than `maxAirTime` seconds of
// game time. It raises `onRunnerLost` first, and logs a warning, so that a run that needed it is
// found (the sweep counts it as a fault of the road or the physics, not as a loss).
//
// It sits on the object that TrackFollow moves, whose position is on the road's centre line: the
// road's height is this object's height. Content arms it when the runner is let go and disarms it
// at the level's end and outcome (the dunk leaves the road on purpose). One shot: armed again only
// by Arm. Per frame: two reads and a comparison.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"

class RunnerSafetyNet : public Engine::Script<RunnerSafetyNet> {
public:
    void Arm();
    void Disarm() { _armed = false; }
    bool IsArmed() const { return _armed; }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("feet", feet, Engine::FieldFlag::Required);
        v.Field("isGrounded", isGrounded, Engine::FieldFlag::Required);
        v.Field("maxDepth", maxDepth);
        v.Field("maxAirTime", maxAirTime);
        v.Field("onRunnerLost", onRunnerLost, Engine::FieldFlag::Required);
        v.Field("onGapEnter", onGapEnter, Engine::FieldFlag::Required);
        v.Handler("Arm", &RunnerSafetyNet::Arm);
        v.Handler("Disarm", &RunnerSafetyNet::Disarm);
    }

    Engine::Handle<Engine::Transform> feet;
    Engine::AssetRef<Engine::SharedBool> isGrounded;
    float maxDepth = 2;    // metres below the road; a gap volume starts well above that
    float maxAirTime = 5;  // seconds; a double jump lands within three
    Engine::AssetRef<Engine::Signal> onRunnerLost;
    Engine::AssetRef<Engine::Signal> onGapEnter;

protected:
    void Update() override;

private:
    void Lost(const std::string& what);

    bool _armed = false;
    float _airTime = 0;
};
