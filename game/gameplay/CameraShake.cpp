/*
 * Completes the tweens on this transform, then starts a shake from where they leave it.
 */
#include "game/gameplay/CameraShake.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

void CameraShake::Shake() {
    auto& tweens = world().Get<Engine::Tweens>();
    tweens.Complete(transform());
    tweens.Shake(transform(), shakeDuration, shakeStrenght, vibrato, randomness, true).SetEase(shakeEase);
}
