/*
 * Keeps a clock and a direction that StartFade sets and Update advances, writing curve values to
 * the cover material until the curve's end. StartFadeIn and StartFadeOut store fadeCompleted
 * before calling StartFade, because a cover raises whichever signal is stored when it finishes.
 */
#include "game/ui/FadeManagerBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Tarvex::Managers {

void FadeManagerBehaviour::Awake() {
    image = Engine::Handle<Engine::Image>(GetComponentInChildren<Engine::Image>(true));
    // Has to come before the first CoverMaterial call, which reads the material back from the
    // image.
    image->material = fadeMaterial;
    if (startFaded->Value()) {
        CoverMaterial().SetFloat(kProgress, 1.0f);
        image->gameObject().SetActive(true);
    } else {
        image->gameObject().SetActive(false);
    }
}

void FadeManagerBehaviour::StartFade(bool covering) {
    if (startFaded->Value() && covering) {
        startFaded->SetValue(false);
        StartRoutine(FadeCompletedNextFrame());
        return;
    }
    fadeIn = covering;
    SetEnabled(true);
    image->gameObject().SetActive(true);
    time = 0;
}

void FadeManagerBehaviour::StartFadeIn(Engine::Signal* onComplete) {
    fadeCompleted = onComplete;
    StartFade(true);
}

void FadeManagerBehaviour::StartFadeOut(Engine::Signal* onComplete) {
    fadeCompleted = onComplete;
    StartFade(false);
}

void FadeManagerBehaviour::Update() {
    float end = transition.EndTime();
    // The clamp lets the clock equal end exactly, which the finish test below relies on: 0.48 plus
    // a step of 0.03 with an end of 0.5 gives 0.5.
    time = std::min(time + world().time().DeltaTime() * timeScale->Value(), end);
    float v = transition.Evaluate(time);
    // Uncovering runs the same curve mirrored: where it gives 0.25, covering writes 0.25 and
    // uncovering 0.75.
    CoverMaterial().SetFloat(kProgress, fadeIn ? v : 1 - v);
    if (time != 0 && time != end) return;
    SetEnabled(false);
    if (fadeIn)
        fadeCompleted->Raise();
    else
        image->gameObject().SetActive(false);
}

void FadeManagerBehaviour::OnDestroy() {
    if (Engine::Image* cover = image.Get())
        if (Engine::Material* material = cover->material.Get()) material->SetFloat(kProgress, 0.0f);
}

Engine::Routine FadeManagerBehaviour::FadeCompletedNextFrame() {
    co_await Engine::WaitSeconds{0};
    fadeCompleted->Raise();
}

Engine::Material& FadeManagerBehaviour::CoverMaterial() const { return *image->material; }

}  // namespace Tarvex::Managers
