#pragma once
// Covers and uncovers the screen with an image drawn by a cover material, driving the material's
// "_Progress" (1 covered, 0 clear) through the `transition` curve on a clock of scaled frame time
// times `timeScale`. Covering is "fading in": when it completes, fadeCompleted is raised, so that
// listeners can swap the level while nothing shows. Uncovering ("fading out") raises nothing and
// switches the image off at its end. The component updates only while a fade runs (it enables
// itself), so author it disabled, with the image on a child object.
//
// startFaded: a scene that starts covered. At creation the image is shown with "_Progress" 1; the
// first covering fade is then skipped (startFaded becomes false and fadeCompleted is raised one
// frame later). The image draws `fadeMaterial` itself, not a copy; "_Progress" goes back to 0
// when this component is destroyed.
#include "engine/core/Behaviour.h"
#include "engine/data/Constant.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace Tarvex::Managers {

class FadeManagerBehaviour : public Engine::Script<FadeManagerBehaviour> {
public:
    static constexpr const char* kProgress = "_Progress";

    // true covers, false uncovers; restarts the clock at 0 in that direction.
    void StartFade(bool fadeIn);
    void StartFadeIn(Engine::Signal* onComplete);
    // Only stores the signal: the next covering fade that completes raises it.
    void StartFadeOut(Engine::Signal* onComplete);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("fadeMaterial", fadeMaterial, Engine::FieldFlag::Required);
        v.Field("transition", transition);
        v.Field("timeScale", timeScale, Engine::FieldFlag::Required);
        v.Field("fadeCompleted", fadeCompleted);
        v.Field("startFaded", startFaded, Engine::FieldFlag::Required);
        v.Field("image", image);
        v.Handler("StartFade", &FadeManagerBehaviour::StartFade);
        v.Handler("StartFadeIn", &FadeManagerBehaviour::StartFadeIn);
        v.Handler("StartFadeOut", &FadeManagerBehaviour::StartFadeOut);
    }

    Engine::AssetRef<Engine::Material> fadeMaterial;
    Engine::AnimationCurve transition;  // clock seconds to cover amount; its last key ends a fade
    Engine::AssetRef<Engine::ConstFloat> timeScale;
    Engine::AssetRef<Engine::Signal> fadeCompleted;
    Engine::AssetRef<Engine::SharedBool> startFaded;
    Engine::Handle<Engine::Image> image;  // found at creation
    bool fadeIn = false;
    float time = 0;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine FadeCompletedNextFrame();
    Engine::Material& CoverMaterial() const;
};

}  // namespace Tarvex::Managers
