/*
 * Start caches both components and ends with UpdateSprite; after that Toggle only writes the
 * variable, and the picture stays as it was until UpdateSprite is called.
 */
#include "game/ui/ToggleButtonBehaviour.h"

#include "engine/core/GameObject.h"

void ToggleButtonBehaviour::Start() {
    image = Engine::Handle<Engine::Image>(GetComponent<Engine::Image>());
    button = Engine::Handle<Engine::Button>(GetComponent<Engine::Button>());
    button->transition = Engine::ButtonTransition::SpriteSwap;
    // Edits a copy and hands it back whole, so the button's other state sprites are kept.
    Engine::SpriteState sprites = button->spriteState;
    sprites.pressedSprite = pressedSprite;
    button->SetSpriteState(sprites);
    UpdateSprite();
}

void ToggleButtonBehaviour::Toggle() { toggleVariable->SetValue(!toggleVariable->Value()); }

void ToggleButtonBehaviour::UpdateSprite() {
    image->SetSprite(toggleVariable->Value() ? onSprite.Get() : offSprite.Get());
}
