#pragma once
// Writes one named integer parameter of a renderer's own material. Objects that share the
// material keep their own values.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"

class MaterialIntPropertySetter : public Engine::Script<MaterialIntPropertySetter> {
public:
    std::string propertyName;

    // Nothing without a renderer.
    void SetInt(int value);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("propertyName", propertyName);
        v.Field("renderer", renderer);
        v.Handler("SetInt", &MaterialIntPropertySetter::SetInt);
    }

private:
    Engine::Handle<Engine::Renderer> renderer;
};
