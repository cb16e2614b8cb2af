#include "game/ui/ButtonPressedDisplacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void ButtonPressedDisplacement::Start() {
    button = Engine::Handle<Engine::Button>(GetComponent<Engine::Button>());
    pos = textRect->transform().LocalPosition();
}

void ButtonPressedDisplacement::Down() {
    if (!button->IsInteractable()) return;
    textRect->transform().SetLocalPosition(
        Engine::Vector3(pos.x + static_cast<float>(offsetX), pos.y - static_cast<float>(offsetY), pos.z));
}

void ButtonPressedDisplacement::Up() {
    if (button->IsInteractable()) textRect->transform().SetLocalPosition(pos);
}
