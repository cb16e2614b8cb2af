/*
 * Puts the bar at its lowest point, then MoveDown and MoveUp start one another as each tween
 * completes.
 */
#include "game/gameplay/ObstacleVerticalAnimator.h"

void ObstacleVerticalAnimator::Start() {
    FindBar();
    Engine::Vector3 position = _bar->LocalPosition();
    // Only y is replaced, so the bar keeps its place in x and z, and the first rise covers the
    // full height.
    _bar->SetLocalPosition({position.x, MinimumHeight, position.z});
    MoveBar<&ObstacleVerticalAnimator::MoveDown>(MaximumHeight, 0);
}

void ObstacleVerticalAnimator::MoveDown() { MoveBar<&ObstacleVerticalAnimator::MoveUp>(MinimumHeight, Interval); }

void ObstacleVerticalAnimator::MoveUp() { MoveBar<&ObstacleVerticalAnimator::MoveDown>(MaximumHeight, Interval); }

Engine::Tween ObstacleVerticalAnimator::TweenBar(float to) { return TweenManager().MoveY(*_bar, to, AnimationLength); }
