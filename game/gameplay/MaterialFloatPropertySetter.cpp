/*
 * Drives one material parameter: SetFloat writes it at once, while SetFloatTween gives it to the
 * tween manager and reports the end through onComplete.
 */
#include "game/gameplay/MaterialFloatPropertySetter.h"

#include "engine/core/World.h"
#include "engine/render/MaterialTween.h"
#include "engine/tween/Tweens.h"

void MaterialFloatPropertySetter::SetFloat(float value) {
    if (!renderer) return;
    renderer->GetMaterial().SetFloat(propertyName, value);
}

void MaterialFloatPropertySetter::SetFloatTween(float toValue) {
    // The callback captures a handle instead of `this`, so it can test whether the setter still
    // exists.
    Engine::TweenMaterialFloat(world().Get<Engine::Tweens>(), *renderer, propertyName, toValue, duration)
        .SetEase(ease)
        .OnComplete([self = Engine::Handle<MaterialFloatPropertySetter>(this)] {
            // The tween belongs to the renderer, which may outlive this setter.
            if (self && !self->onComplete.Empty()) self->onComplete.Invoke();
        });
}
