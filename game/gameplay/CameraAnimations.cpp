/*
 * Moves the camera rig between shots by animator triggers, with the introduction chained from
 * delayed calls.
 */
#include "game/gameplay/CameraAnimations.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

void CameraAnimations::GoToIntro() {
    After(1, [this] {
        cameraAnimator->SetTrigger("intro");
        // Counted from the enclosing callback, so changing one delay shifts every later step.
        After(2, [this] {
            GoToTrack();
            After(0.5f, [this] { introAnimationOver->Raise(); });
        });
    });
}

void CameraAnimations::GoToTrack() { cameraAnimator->SetTrigger("track"); }

void CameraAnimations::GoToEnd() { cameraAnimator->SetTrigger("end"); }

void CameraAnimations::DetachTracKCamera() {
    trackCamera->follow.Reset();
    trackCamera->lookAt.Reset();
}

void CameraAnimations::After(float seconds, Engine::Callback action) {
    // The owner argument matters because the callbacks capture this.
    world().Get<Engine::Tweens>().DelayedCall(seconds, std::move(action), this).SetClock(Engine::TweenClock::Real);
}
