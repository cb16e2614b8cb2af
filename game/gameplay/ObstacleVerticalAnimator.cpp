/*
 * Start puts the bar at its low point so that the first lift covers the full height; MoveDown and
 * MoveUp then schedule each other.
 */
#include "game/gameplay/ObstacleVerticalAnimator.h"

void ObstacleVerticalAnimator::Start() {
    FindBar();
    Engine::Vector3 position = _bar->LocalPosition();
    _bar->SetLocalPosition({position.x, MinimumHeight, position.z});
    MoveBar(MaximumHeight, 0, &ObstacleVerticalAnimator::MoveDown);
}

// With the default timings, a pause and a move take 1.25 s, so down and up again take 2.5 s.
void ObstacleVerticalAnimator::MoveDown() { MoveBar(MinimumHeight, Interval, &ObstacleVerticalAnimator::MoveUp); }

void ObstacleVerticalAnimator::MoveUp() { MoveBar(MaximumHeight, Interval, &ObstacleVerticalAnimator::MoveDown); }

Engine::Tween ObstacleVerticalAnimator::TweenBar(float to) { return TweenManager().MoveY(*_bar, to, AnimationLength); }
