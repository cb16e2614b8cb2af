/*
 * Drives the overlay image's alpha, either at once through SetOpacity or over time through a tween
 * that reads and writes the image's whole colour.
 */
#include "game/ui/Fade.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

void Fade::Start() {
    // Covers at once, without a tween; nothing here starts the uncovering.
    if (startFaded) SetOpacity(FadeOutValue);
}

void Fade::SetOpacity(float value) { fadeImage->SetAlpha(value); }

void Fade::StartFade(float targetValue, float time, Engine::Callback callback) {
    world()
        .Get<Engine::Tweens>()
        .Alpha(
            this, [this] { return fadeImage->color; }, [this](const Engine::Color& c) { fadeImage->color = c; },
            targetValue, time)
        .SetEase(fadeEaseType)
        .OnComplete([callback = std::move(callback)] { Engine::InvokeIfPresent(callback); });
}
