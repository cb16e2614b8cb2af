/*
 * Finds the bar, reaches the world's tween manager and, on destruction, clears the running move's
 * completion so the chain ends.
 */
#include "game/gameplay/ObstacleBarAnimator.h"

#include "engine/core/World.h"

void ObstacleBarAnimator::KillTween() { TweenManager().KillAll(); }

void ObstacleBarAnimator::OnDestroy() { _move.tween.OnComplete(nullptr); }

void ObstacleBarAnimator::FindBar() { _bar = transform().Find("Obstacle_Bar"); }

Engine::Tweens& ObstacleBarAnimator::TweenManager() const { return world().Get<Engine::Tweens>(); }
