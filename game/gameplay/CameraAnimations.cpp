/*
 * Each step of the introduction schedules the next from inside its own callback, and
 * `_introRunning` tells SkipIntro whether there is a chain to cut short.
 */
#include "game/gameplay/CameraAnimations.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

void CameraAnimations::GoToIntro() {
    _introRunning = true;
    After(1, [this] {
        cameraAnimator->SetTrigger("intro");
        After(2, [this] {
            GoToTrack();
            After(0.5f, [this] { ReleaseRun(); });
        });
    });
}

bool CameraAnimations::SkipIntro(float releaseAfter) {
    if (!_introRunning) return false;
    // Must come before the After below: that call is owned by this component too, so a later kill
    // would cancel the release as well.
    world().Get<Engine::Tweens>().Kill(*this);  // the pending steps of every running chain
    GoToTrack();
    After(releaseAfter, [this] { ReleaseRun(); });
    // Cleared now, not at the release, so a second call in between returns false and cannot
    // postpone it.
    _introRunning = false;
    return true;
}

void CameraAnimations::ReleaseRun() {
    _introRunning = false;
    introAnimationOver->Raise();
}

void CameraAnimations::GoToTrack() { cameraAnimator->SetTrigger("track"); }

void CameraAnimations::GoToEnd() { cameraAnimator->SetTrigger("end"); }

void CameraAnimations::DetachTracKCamera() {
    trackCamera->follow.Reset();
    trackCamera->lookAt.Reset();
}

void CameraAnimations::After(float seconds, Engine::Callback action) {
    world().Get<Engine::Tweens>().DelayedCall(seconds, std::move(action), this).SetClock(Engine::TweenClock::Real);
}
