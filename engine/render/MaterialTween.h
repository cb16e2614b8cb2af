#pragma once
// Tweens of a renderer's material parameters, on the world's tween manager. The tween writes the
// renderer's own material (GetMaterial), so objects that share a material are not affected, and
// it is dropped with the renderer.
//
//     TweenMaterialFloat(tweens, renderer, "_Progress", 1, 0.5f).SetEase(Ease::InOutSine);
#include <string>

#include "engine/tween/Tweens.h"

namespace Engine {

class Renderer;

Tween TweenMaterialFloat(Tweens& tweens, Renderer& renderer, std::string parameter, float to, float duration,
                         int materialIndex = 0);
// The alpha of a colour parameter (the main colour, "_Color", unless told otherwise).
Tween TweenMaterialAlpha(Tweens& tweens, Renderer& renderer, float to, float duration, std::string parameter = "_Color",
                         int materialIndex = 0);

}  // namespace Engine
