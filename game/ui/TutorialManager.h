#pragma once
// Shows a tutorial hint over the game: its frames on `image`, its text on `tutorialTextUI`, whose
// parent object is the text's panel. Show starts the hint from its first frame; Hide switches the
// image's object and the panel off. While the image's object is active, every frame counts the
// current frame's time down by the scaled frame time times `speedMultiplier` (so the hint stands
// still while the game is paused) and, once it is used up, shows the next frame with its full time
// (at most one frame per engine frame; the overshoot is dropped). Every shown frame resizes the
// image to the sprite's pixels and tints image and text with `tutorialColor`.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/data/SharedVariable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/TutorialType.h"

class TutorialManager : public Engine::Script<TutorialManager> {
public:
    void Show();
    void Hide();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("tutorialColor", tutorialColor);
        v.Field("speedMultiplier", speedMultiplier, Engine::FieldFlag::Required);
        v.Field("isToShowTutorialText", isToShowTutorialText, Engine::FieldFlag::Required);
        v.Field("tutorialType", tutorialType, Engine::FieldFlag::Required);
        v.Field("image", image, Engine::FieldFlag::Required);
        v.Field("tutorialTextUI", tutorialTextUI, Engine::FieldFlag::Required);
        v.Handler("Show", &TutorialManager::Show);
        v.Handler("Hide", &TutorialManager::Hide);
    }

    Engine::Color tutorialColor{1, 1, 1, 1};
    Engine::AssetRef<Engine::SharedFloat> speedMultiplier;
    Engine::AssetRef<Engine::SharedBool> isToShowTutorialText;
    Engine::AssetRef<TutorialType> tutorialType;
    Engine::Handle<Engine::Image> image;
    Engine::Handle<Engine::Text> tutorialTextUI;
    std::string tutorialDescription;  // the text last taken from the hint
    float tempTimeFrame = 0;          // seconds left for the current frame
    Engine::Sprite* tempSprite = nullptr;

protected:
    void Update() override;

private:
    void NextFrame();
    // Puts tempSprite and tutorialDescription on screen; `activate` switches the image on too
    // (after the tint, before the text's panel is set).
    void ShowFrame(bool activate);
    Engine::GameObject& TextPanel() const;
};
