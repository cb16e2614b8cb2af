/*
 * Plays a hint by pulling frames from the shared TutorialType into the temp fields (NextFrame) and
 * painting them from there (ShowFrame). Show rewinds first; Update repeats the two steps whenever
 * the countdown runs out.
 */
#include "game/ui/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void TutorialManager::Show() {
    // The rewind must come before NextFrame, which advances before it reads: from -1 it lands on
    // frame 0.
    tutorialType->Reset();
    NextFrame();
    ShowFrame(true);
}

void TutorialManager::Hide() {
    image->gameObject().SetActive(false);
    TextPanel().SetActive(false);
}

void TutorialManager::Update() {
    if (!image->gameObject().ActiveSelf()) return;
    // A frame of 0.5 s with a multiplier of 2 is used up after about 0.25 s of game time.
    tempTimeFrame -= world().time().DeltaTime() * speedMultiplier->Value();
    if (tempTimeFrame > 0) return;
    NextFrame();
    ShowFrame(false);
}

void TutorialManager::NextFrame() { tutorialType->GetSprite(tempSprite, tempTimeFrame, tutorialDescription); }

void TutorialManager::ShowFrame(bool activate) {
    Engine::Image& picture = *image;
    Engine::Text& label = *tutorialTextUI;
    picture.SetSprite(tempSprite);
    label.SetText(tutorialDescription);
    picture.SetNativeSize();
    picture.color = tutorialColor;
    label.color = tutorialColor;
    if (activate) picture.gameObject().SetActive(true);
    // Read at each shown frame, so a changed setting takes effect with the next frame of the hint.
    TextPanel().SetActive(isToShowTutorialText->Value());
}

Engine::GameObject& TutorialManager::TextPanel() const {
    Engine::Transform* parent = tutorialTextUI->transform().Parent();
    if (!parent) throw Engine::NullReferenceError("the tutorial text has no parent panel");
    return parent->gameObject();
}
