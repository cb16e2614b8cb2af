#pragma once
// Shared by the obstacles whose child "Obstacle_Bar" shuttles along one local axis: the timing
// settings, the bar, the chain of tweens and KillTween. The tweens run on scaled game time with
// the tween manager's default easing; each move of the chain starts the next one on completion,
// so the chain runs until KillTween or until the bar is destroyed with its level.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

class ObstacleBarAnimator : public Engine::Behaviour {
public:
    // Seconds of one move.
    float AnimationLength = 0.25f;
    // Seconds of pause before every move after the first.
    float Interval = 1;

    // Kills every tween and delayed call of the game at once, without completions: this bar's
    // chain and everyone else's (a pending board explosion, the camera's timed steps).
    void KillTween();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("AnimationLength", AnimationLength);
        v.Field("Interval", Interval);
        v.Handler("KillTween", &ObstacleBarAnimator::KillTween);
    }

protected:
    template <class M>
    struct SelfOf;
    template <class C>
    struct SelfOf<void (C::*)()> {
        using type = C;
    };

    ObstacleBarAnimator() = default;
    ObstacleBarAnimator(const ObstacleBarAnimator&) = default;

    // The direct child "Obstacle_Bar"; using it throws NullReferenceError when there is none.
    void FindBar();
    // A tween of the bar's coordinate on this animator's axis to `to`, over AnimationLength.
    virtual Engine::Tween TweenBar(float to) = 0;
    // Moves the bar to `to` after `delay`, then runs `Next` unless this animator is gone by then
    // (OnDestroy takes the completion off the running move, which ends where it was going). The
    // completion holds only `this`, which std::function keeps without allocating.
    template <auto Next>
    void MoveBar(float to, float delay) {
        using Self = typename SelfOf<decltype(Next)>::type;
        _move.tween = TweenBar(to).SetDelay(delay).OnComplete([this] { (static_cast<Self*>(this)->*Next)(); });
    }
    void OnDestroy() override;
    Engine::Tweens& TweenManager() const;

    Engine::Handle<Engine::Transform> _bar;

private:
    // The running move of the chain; a copy of the animator starts with none.
    struct Move {
        Engine::Tween tween;
        Move() = default;
        Move(const Move&) {}
        Move& operator=(const Move&) { return *this; }
    };
    Move _move;
};
