#pragma once
// Slides the obstacle's bar sideways: to local x = -4 at once, then back and forth between 0 and
// -4, pausing Interval seconds before each slide. Local y and z are left alone.
#include "game/gameplay/ObstacleBarAnimator.h"

class ObstacleHorizontalAnimator : public Engine::Script<ObstacleHorizontalAnimator, ObstacleBarAnimator> {
public:
    template <class V>
    void Reflect(V& v) {
        ObstacleBarAnimator::Reflect(v);
    }

protected:
    void Start() override;
    Engine::Tween TweenBar(float to) override;

private:
    void Close();
    void Open();
};
