/*
 * Runs a state machine driven by triggers and writes the current state's clip to transforms.
 * Advance enters the entry state or moves the time on, lets a transition fire, then calls Sample.
 * Entering a state runs Resolve, which turns the clip's paths into a list of targets that Sample
 * reads on each step. Wrote remembers the angles given to a part, and RestEuler hands them to the
 * targets of the next state.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"

namespace Engine {

namespace {

constexpr int Slot(AnimatedProperty p) { return static_cast<int>(p); }

// True when any of the three components starting at `x` is animated.
bool AnimatesAny(const std::array<int, kAnimatedPropertyCount>& curve, AnimatedProperty x) {
    // Relies on y and z following x directly in AnimatedProperty, as does `write` in Sample.
    int first = Slot(x);
    return curve[first] >= 0 || curve[first + 1] >= 0 || curve[first + 2] >= 0;
}

}  // namespace

void Animator::SetTrigger(const std::string& name) {
    bool used = std::any_of(transitions.begin(), transitions.end(), [&](auto& t) { return t.trigger == name; });
    if (!used) {
        world().log().Warning("Animator on '{}' has no trigger '{}'", gameObject().Name(), name);
        return;
    }
    // Held once however often it is set, so a single transition uses it up.
    if (!IsTriggerSet(name)) _triggers.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(_triggers, name); }

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(_triggers.begin(), _triggers.end(), name) != _triggers.end();
}

const std::string& Animator::CurrentState() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    return _current < 0 ? kNone : At(states, _current).name;
}

void Animator::OnEnable() { world().Get<AnimationSystem>().Animators().Add(*this); }

void Animator::OnDisable() {
    // A missing system is accepted here, unlike in OnEnable, since there is then no roster to
    // leave.
    if (auto* system = world().TryGet<AnimationSystem>()) system->Animators().Remove(*this);
}

int Animator::IndexOf(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    throw InvalidOperationError("Animator on '" + gameObject().Name() + "' has no state '" + std::string(state) + "'");
}

void Animator::Advance(float deltaTime) {
    if (states.empty()) return;
    // The step that enters the first state adds no frame time, so its clip is first sampled at 0.
    if (_current < 0)
        Enter(entryState.empty() ? 0 : IndexOf(entryState));
    else
        _time += deltaTime * At(states, _current).speed;
    TakeTransition();
    // Enter has already resolved its state, so this serves a copied animator: its Targets start
    // empty with state -1 while `_current` is carried over.
    if (_targets.state != _current) Resolve();
    Sample();
}

void Animator::Enter(int state) {
    _current = state;
    _time = 0;
    Resolve();
}

void Animator::TakeTransition() {
    const std::string& current = At(states, _current).name;
    for (const AnimatorTransition& t : transitions) {
        if ((!t.from.empty() && t.from != current) || !IsTriggerSet(t.trigger)) continue;
        // Consumed before IndexOf, which throws on an unknown name, so a failing transition does
        // not fire again on every step.
        ResetTrigger(t.trigger);
        Enter(IndexOf(t.to));
        return;
    }
}

void Animator::Resolve() {
    _targets.list.clear();
    // Recorded before the check for a clip, so a state without one counts as resolved and Advance
    // does not come back here each step.
    _targets.state = _current;
    const AnimationClip* clip = At(states, _current).clip.Get();
    if (!clip) return;
    for (size_t i = 0; i < clip->curves.size(); ++i) {
        const ClipCurve& c = clip->curves[i];
        Transform* t = c.path.empty() ? &transform() : transform().Find(c.path);
        if (!t) continue;
        // Curves on the same transform share one target, so Sample can write x, y and z together.
        auto found = std::find_if(_targets.list.begin(), _targets.list.end(),
                                  [t](const Target& target) { return target.transform == t; });
        if (found == _targets.list.end()) {
            Target target{Handle<Transform>(t), RestEuler(*t), {}};
            target.curve.fill(-1);
            _targets.list.push_back(target);
            found = _targets.list.end() - 1;
        }
        // When two curves drive the same property of one part, the later one in the clip wins.
        found->curve[Slot(c.property)] = static_cast<int>(i);
    }
}

void Animator::Sample() {
    const AnimationClip* clip = At(states, _current).clip.Get();
    if (!clip) return;
    float time = clip->ClipTime(_time);
    for (const Target& target : _targets.list) {
        Transform* t = target.transform.Get();
        if (!t) continue;
        auto value = [&](AnimatedProperty p, float unanimated) {
            int index = target.curve[Slot(p)];
            return index < 0 ? unanimated : At(clip->curves, index).curve.Evaluate(time);
        };
        auto write = [&](AnimatedProperty x, Vector3 v) {
            return Vector3(value(x, v.x), value(AnimatedProperty(Slot(x) + 1), v.y),
                           value(AnimatedProperty(Slot(x) + 2), v.z));
        };
        if (AnimatesAny(target.curve, AnimatedProperty::LocalPositionX))
            t->SetLocalPosition(write(AnimatedProperty::LocalPositionX, t->LocalPosition()));
        // Components without a curve come from `restEuler`, not from the transform. If a clip
        // turned only x to 100 with y and z at 0, reading back would give (80, 180, 180), and the
        // next step would join the clip's x to the wrong y and z.
        if (AnimatesAny(target.curve, AnimatedProperty::LocalEulerX))
            Wrote(*t, write(AnimatedProperty::LocalEulerX, target.restEuler));
        if (AnimatesAny(target.curve, AnimatedProperty::LocalScaleX))
            t->SetLocalScale(write(AnimatedProperty::LocalScaleX, t->LocalScale()));
        // Written after the pose, so an object switched on here already stands where the clip puts
        // it.
        if (target.curve[Slot(AnimatedProperty::Active)] >= 0)
            t->gameObject().SetActive(value(AnimatedProperty::Active, 0) > 0.5f);
    }
}

Vector3 Animator::RestEuler(const Transform& part) const {
    // The remembered angles count only while the rotation is exactly the one they made; once
    // something else has turned the part, its present angles are used.
    for (const Written& w : _targets.written)
        if (w.transform.Get() == &part && part.LocalRotation() == w.rotation) return w.euler;
    return part.LocalEulerAngles();
}

void Animator::Wrote(Transform& part, const Vector3& euler) {
    part.SetLocalEulerAngles(euler);
    for (Written& w : _targets.written)
        if (w.transform.Get() == &part) {
            w.euler = euler;
            // Read back from the transform rather than computed from `euler`, because RestEuler
            // compares for exact equality.
            w.rotation = part.LocalRotation();
            return;
        }
    // Resolve clears the targets but not this list, so a part keeps one entry that outlasts the
    // state that wrote it.
    _targets.written.push_back({Handle<Transform>(&part), euler, part.LocalRotation()});
}

}  // namespace Engine
