#pragma once
// Lifts and lowers the obstacle's bar: it starts down at MinimumHeight, rises to MaximumHeight at
// once, then goes down and up, pausing Interval seconds before each move. Heights are local y.
#include "game/gameplay/ObstacleBarAnimator.h"

class ObstacleVerticalAnimator : public Engine::Script<ObstacleVerticalAnimator, ObstacleBarAnimator> {
public:
    float MinimumHeight = 0;
    float MaximumHeight = 2.4f;

    template <class V>
    void Reflect(V& v) {
        ObstacleBarAnimator::Reflect(v);
        v.Field("MinimumHeight", MinimumHeight);
        v.Field("MaximumHeight", MaximumHeight);
    }

protected:
    void Start() override;
    Engine::Tween TweenBar(float to) override;

private:
    void MoveDown();
    void MoveUp();
};
