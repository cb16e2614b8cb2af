#pragma once
// A screen fade as a post-process on the camera's object: the finished camera image is drawn
// towards the mask colour `color`, or, with useTexture, shaped by the grey `maskTexture` (its
// bright texels are covered first). `opacity` 1 (FadeInValue) shows the camera image unchanged,
// 0 (FadeOutValue) is fully masked: the reverse of Fade's numbering. The operations are those of
// FadeOperations; the tweens run on real time, so a fade can cover a paused game (the pause
// menu's reload) and still finish.
//
// Shaders, found by name at creation: "Hidden/FadeCameraShader" (main colour, "_opacity") and,
// with useTexture, "Hidden/FadeCameraTextureShader" ("_MaskColor", "_MaskValue", "_MainTex",
// "_MaskTex"). The plain variant copies the image without the material while opacity is within
// 0.0001 of 1 (and snaps it to 1); the textured one always draws through the material.
// `Instance` is the FadeCamera created last; it reads absent once that one is destroyed.
// Costs: one full-screen pass per frame while drawing through the material, else one copy.
#include <memory>

#include "engine/core/Math.h"
#include "engine/data/Constant.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessEffect.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Ease.h"
#include "game/ui/FadeOperations.h"

class FadeCamera : public Engine::Script<FadeCamera, Engine::PostProcessEffect>, public FadeOperations<FadeCamera> {
public:
    static constexpr float FadeInValue = 1.0f;   // the scene fully visible
    static constexpr float FadeOutValue = 0.0f;  // fully masked
    static constexpr const char* kShader = "Hidden/FadeCameraShader";
    static constexpr const char* kTextureShader = "Hidden/FadeCameraTextureShader";
    static inline Engine::Handle<FadeCamera> Instance;

    void OnRenderImage(const Engine::RenderTexture& source, Engine::RenderTexture& destination,
                       Engine::Blitter& blitter) override;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("startFaded", startFaded);
        v.Field("color", color);
        v.Field("fadeDuration", fadeDuration, Engine::FieldFlag::Required);
        v.Field("fadeEaseType", fadeEaseType);
        v.Field("useTexture", useTexture);
        v.Field("maskTexture", maskTexture);
        ReflectOperations(v);
    }

    bool startFaded = false;
    Engine::Color color{0, 0, 0, 1};
    Engine::AssetRef<Engine::ConstFloat> fadeDuration;
    Engine::Ease fadeEaseType = Engine::Ease::Linear;
    bool useTexture = false;
    Engine::AssetRef<Engine::Texture2D> maskTexture;

    float GetOpacity() const { return opacity; }
    // The post-process material (nullptr before creation).
    const Engine::Material* GetMaterial() const { return material.get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    friend class FadeOperations<FadeCamera>;
    float DefaultDuration() const { return fadeDuration->Value(); }
    void SetOpacity(float value) { opacity = value; }
    void StartFade(float targetValue, float time, Engine::Callback callback = {});

    float opacity = 1.0f;
    std::shared_ptr<Engine::Material> material;  // a copy of the component shares it until its own Awake
};
