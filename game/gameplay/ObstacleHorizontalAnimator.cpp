/*
 * Start opens the bar, then Close and Open each name the other as the next step, which keeps the
 * slide going.
 */
#include "game/gameplay/ObstacleHorizontalAnimator.h"

namespace {

constexpr float kOpenX = -4;
constexpr float kClosedX = 0;

}  // namespace

void ObstacleHorizontalAnimator::Start() {
    FindBar();
    // With the default timings this slide ends at 0.25 s and Close starts moving at about 1.25 s.
    MoveBar(kOpenX, 0, &ObstacleHorizontalAnimator::Close);
}

void ObstacleHorizontalAnimator::Close() { MoveBar(kClosedX, Interval, &ObstacleHorizontalAnimator::Open); }

void ObstacleHorizontalAnimator::Open() { MoveBar(kOpenX, Interval, &ObstacleHorizontalAnimator::Close); }

Engine::Tween ObstacleHorizontalAnimator::TweenBar(float to) {
    return TweenManager().MoveX(*_bar, to, AnimationLength);
}
