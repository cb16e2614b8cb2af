/*
 * Holds one opacity value that tweens write and OnRenderImage turns into material parameters
 * whenever a camera image is drawn. Awake has to build the material first, since the drawing path
 * dereferences it; Start may then begin an opening fade.
 */
#include "game/ui/FadeCamera.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/tween/Tweens.h"

void FadeCamera::Awake() {
    Instance = Engine::Handle<FadeCamera>(this);
    const Engine::ShaderRegistry* shaders = world().TryGet<Engine::ShaderRegistry>();
    // A missing shader is not reported: the material then draws nothing.
    material =
        std::make_shared<Engine::Material>(shaders ? shaders->Find(useTexture ? kTextureShader : kShader) : nullptr);
}

void FadeCamera::Start() {
    if (!startFaded) return;
    // The fade in needs 0 to start from: at the default opacity of 1 it would already be at its
    // target.
    opacity = FadeOutValue;
    FadeIn();
}

void FadeCamera::StartFade(float targetValue, float time, Engine::Callback callback) {
    world()
        .Get<Engine::Tweens>()
        .Float(
            this, [this] { return GetOpacity(); }, [this](float v) { SetOpacity(v); }, targetValue, time)
        .SetEase(fadeEaseType)
        .SetClock(Engine::TweenClock::Real)
        .OnComplete([callback = std::move(callback)] { Engine::InvokeIfPresent(callback); });
}

void FadeCamera::OnRenderImage(const Engine::RenderTexture& source, Engine::RenderTexture& destination,
                               Engine::Blitter& blitter) {
    if (useTexture) {
        material->SetColor("_MaskColor", color);
        material->SetFloat("_MaskValue", opacity);
        material->SetTexture("_MainTex", &source);
        material->SetTexture("_MaskTex", maskTexture.Get());
        blitter.Blit(source, destination, *material);
        return;
    }
    // An opacity of 0.99995 is 0.00005 away from 1, so it counts as fully visible and takes the
    // plain copy; 0.999 still goes through the material.
    if (std::abs(opacity - 1.0f) < 0.0001f) {
        opacity = 1.0f;
        blitter.Blit(source, destination);
        return;
    }
    material->SetMainColor(color);
    material->SetFloat("_opacity", opacity);
    blitter.Blit(source, destination, *material);
}
