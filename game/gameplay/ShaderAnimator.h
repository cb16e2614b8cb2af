#pragma once
// Runs float transitions of named material parameters on every renderer of an object, on request:
// StartTransition(name) starts the first listed transition of that name, which then grows by one
// unit per second of game time (see ShaderParamFloat) and is written to each renderer's own
// material every frame until it completes. The component switches itself off when nothing runs.
//
// Writes go to each renderer's own material instance, so objects that share a material keep
// their own values.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/ShaderParamFloat.h"

class ShaderAnimator : public Engine::Script<ShaderAnimator> {
public:
    void StartTransition(const std::string& paramName);
    void AddRenderer(Engine::Handle<Engine::Renderer> renderer);

    // The transition list as configured (and as advanced so far).
    const std::vector<ShaderParamFloat>& ShaderParams() const { return shaderParams; }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("shaderParams", shaderParams);
        v.Field("meshes", meshes);
        v.Handler("StartTransition", &ShaderAnimator::StartTransition);
        v.Handler("AddRenderer", &ShaderAnimator::AddRenderer);
    }

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<ShaderParamFloat> shaderParams;
    // Filled before the first frame from this object and its children when scene data leaves it empty.
    std::vector<Engine::Handle<Engine::Renderer>> meshes;
    // Entries of shaderParams by index: running now, and available to start.
    std::vector<int> paramsEnabled;
    std::vector<int> paramDisabled;
};
