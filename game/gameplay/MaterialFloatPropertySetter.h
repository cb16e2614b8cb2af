#pragma once
// Writes one named float parameter of a renderer's own material, at once or as a tween that
// invokes `onComplete` when it ends. Objects that share the material keep their own values.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"

class MaterialFloatPropertySetter : public Engine::Script<MaterialFloatPropertySetter> {
public:
    std::string propertyName;
    // Tween length, seconds of game time.
    float duration = 1;
    Engine::Ease ease = Engine::Ease::Unset;

    // Nothing without a renderer.
    void SetFloat(float value);
    // From the parameter's present value to `toValue` over `duration`; needs a renderer.
    void SetFloatTween(float toValue);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("propertyName", propertyName);
        v.Field("duration", duration);
        v.Field("ease", ease);
        v.Field("renderer", renderer);
        v.Field("onComplete", onComplete);
        v.Handler("SetFloat", &MaterialFloatPropertySetter::SetFloat);
        v.Handler("SetFloatTween", &MaterialFloatPropertySetter::SetFloatTween);
    }

private:
    Engine::Handle<Engine::Renderer> renderer;
    Engine::EventList<> onComplete;
};
