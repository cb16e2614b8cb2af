/*
 * Close and Open hand over to each other as each slide completes; Start must find the bar first
 * because TweenBar dereferences it.
 */
#include "game/gameplay/ObstacleHorizontalAnimator.h"

namespace {

constexpr float kOpenX = -4;
constexpr float kClosedX = 0;

}  // namespace

void ObstacleHorizontalAnimator::Start() {
    FindBar();
    MoveBar<&ObstacleHorizontalAnimator::Close>(kOpenX, 0);
}

// With the default settings a full round trip takes 2 x (1 + 0.25) = 2.5 seconds.
void ObstacleHorizontalAnimator::Close() { MoveBar<&ObstacleHorizontalAnimator::Open>(kClosedX, Interval); }

void ObstacleHorizontalAnimator::Open() { MoveBar<&ObstacleHorizontalAnimator::Close>(kOpenX, Interval); }

Engine::Tween ObstacleHorizontalAnimator::TweenBar(float to) {
    return TweenManager().MoveX(*_bar, to, AnimationLength);
}
