#pragma once
// Plays keyframed clips on an object and its descendants, one state at a time, and moves between
// states when named triggers are set. Stepped at the animate step of the frame by scaled time
// (AnimationSystem), while enabled and active.
//
// - The first step enters `entryState` (the first state when empty) at time 0.
// - Each step advances the current state's time by the frame time times its `speed`, then takes
//   the first transition, in list order, whose `from` is the current state (or empty: any state)
//   and whose trigger is set: the trigger is consumed and `to` is entered at time 0. At most one
//   transition per step; a trigger set before a step takes effect in that step.
// - Then the current state's clip is written to its targets. Only the animated components are
//   written: position and scale components keep their present values, rotation components not in
//   the clip keep the values they had when the state was entered. Curves whose path names no
//   descendant are skipped.
// - A trigger stays set until a transition consumes it or ResetTrigger clears it, also while the
//   animator is disabled, which keeps its state and time. Setting a trigger that no transition
//   uses logs a warning and is ignored.
// Costs: targets are resolved once per state entered; a step evaluates each curve once and
// allocates nothing.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/AnimationClip.h"

namespace Engine {

struct AnimatorState {
    std::string name;
    AssetRef<AnimationClip> clip;  // none: the state writes nothing
    float speed = 1;

    template <class V>
    void Reflect(V& v) {
        v.Field("name", name);
        v.Field("clip", clip);
        v.Field("speed", speed);
    }
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::string trigger;

    template <class V>
    void Reflect(V& v) {
        v.Field("from", from);
        v.Field("to", to);
        v.Field("trigger", trigger);
    }
};

class Animator : public Script<Animator> {
public:
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(std::string_view name) const;

    // Name of the current state; empty before the first step.
    const std::string& CurrentState() const;
    // Seconds played in the current state, times its speed.
    float StateTime() const { return _time; }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("states", states);
        v.Field("transitions", transitions);
        v.Field("entryState", entryState);
        v.Handler("SetTrigger", &Animator::SetTrigger);
        v.Handler("ResetTrigger", &Animator::ResetTrigger);
    }

    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string entryState;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    void Advance(float deltaTime);

    // One animated object of the current state, with the curve index of each property (-1: none).
    struct Target {
        Handle<Transform> transform;
        Vector3 restEuler{0};
        std::array<int, kAnimatedPropertyCount> curve;
    };
    // The angles last written to a part, and the rotation they made. A part's angles cannot be
    // read back from its rotation (x past 90 degrees comes back as (180 - x, y + 180, z + 180)),
    // so the next state starts from these while nobody else has turned the part since.
    struct Written {
        Handle<Transform> transform;
        Vector3 euler{0};
        Quaternion rotation{1, 0, 0, 0};
    };
    // Resolved targets belong to one object: a copy of the animator resolves its own.
    struct Targets {
        std::vector<Target> list;
        std::vector<Written> written;
        int state = -1;  // the state they were resolved for
        Targets() = default;
        Targets(const Targets&) {}
        Targets& operator=(const Targets&) = delete;
    };

    int IndexOf(std::string_view state) const;
    void Enter(int state);
    void TakeTransition();
    void Resolve();
    void Sample();
    Vector3 RestEuler(const Transform& part) const;
    void Wrote(Transform& part, const Vector3& euler);

    std::vector<std::string> _triggers;  // set and not yet consumed
    int _current = -1;
    float _time = 0;
    Targets _targets;
};

}  // namespace Engine
