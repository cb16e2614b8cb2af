/*
 * Builds tweens on the caller's Tweens from a getter and a setter that each fetch the material
 * anew through a renderer handle, the index and the parameter name, so no Material reference is
 * held between steps.
 */
#include "engine/render/MaterialTween.h"

#include "engine/render/Renderer.h"

namespace Engine {

Tween TweenMaterialFloat(Tweens& tweens, Renderer& renderer, std::string parameter, float to, float duration,
                         int materialIndex) {
    // The lambdas run after this function has returned, so they capture the handle and the name by
    // value.
    Handle<Renderer> target(renderer);
    return tweens.Float(
        &renderer,
        [target, parameter, materialIndex] { return target->GetMaterial(materialIndex).GetFloat(parameter); },
        [target, parameter, materialIndex](float v) { target->GetMaterial(materialIndex).SetFloat(parameter, v); }, to,
        duration);
}

Tween TweenMaterialAlpha(Tweens& tweens, Renderer& renderer, float to, float duration, std::string parameter,
                         int materialIndex) {
    Handle<Renderer> target(renderer);
    return tweens.Alpha(
        &renderer,
        [target, parameter, materialIndex] { return target->GetMaterial(materialIndex).GetColor(parameter); },
        [target, parameter, materialIndex](const Color& c) {
            target->GetMaterial(materialIndex).SetColor(parameter, c);
        },
        to, duration);
}

}  // namespace Engine
