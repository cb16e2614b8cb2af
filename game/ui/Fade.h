#pragma once
// A screen fade by the alpha of one overlay image, tweened on game time (see FadeOperations for
// the operations). Fading out covers the screen (alpha 1, FadeOutValue), fading in uncovers it
// (alpha 0, FadeInValue); the image's red, green and blue are never touched. With startFaded the
// overlay is made opaque before the first frame. A running fade is never stopped: a second fade
// drives the same alpha and both completions run.
//
// `Instance` is the Fade created last; it reads absent once that one is destroyed.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/data/Constant.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "game/ui/FadeOperations.h"

class Fade : public Engine::Script<Fade>, public FadeOperations<Fade> {
public:
    static constexpr float FadeInValue = 0.0f;   // transparent: the scene shows
    static constexpr float FadeOutValue = 1.0f;  // opaque: the scene is hidden
    static inline Engine::Handle<Fade> Instance;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("fadeImage", fadeImage, Engine::FieldFlag::Required);
        v.Field("startFaded", startFaded);
        v.Field("color", color);
        v.Field("fadeDuration", fadeDuration, Engine::FieldFlag::Required);
        v.Field("fadeEaseType", fadeEaseType);
        ReflectOperations(v);
    }

    Engine::Handle<Engine::Image> fadeImage;
    bool startFaded = false;
    Engine::Color color{0, 0, 0, 1};  // a setting nothing reads
    Engine::AssetRef<Engine::ConstFloat> fadeDuration;
    Engine::Ease fadeEaseType = Engine::Ease::Linear;

protected:
    void Awake() override { Instance = Engine::Handle<Fade>(this); }
    void Start() override;

private:
    friend class FadeOperations<Fade>;
    float DefaultDuration() const { return fadeDuration->Value(); }
    void SetOpacity(float value);
    void StartFade(float targetValue, float time, Engine::Callback callback = {});
};
