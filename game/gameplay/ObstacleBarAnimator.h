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
    ObstacleBarAnimator() = default;
    ObstacleBarAnimator(const ObstacleBarAnimator&) = default;

    // The direct child "Obstacle_Bar"; using it throws NullReferenceError when there is none.
    void FindBar();
    // A tween of the bar's coordinate on this animator's axis to `to`, over AnimationLength.
    virtual Engine::Tween TweenBar(float to) = 0;
    // Moves the bar to `to` after `delay`, then runs `next` unless this animator is gone by then.
    template <class Self>
    void MoveBar(float to, float delay, void (Self::*next)()) {
        Engine::Handle<Self> self(static_cast<Self&>(*this));
        TweenBar(to).SetDelay(delay).OnComplete([self, next] {
            if (Self* animator = self.Get()) (animator->*next)();
        });
    }
    Engine::Tweens& TweenManager() const;

    Engine::Handle<Engine::Transform> _bar;
};
