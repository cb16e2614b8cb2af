#include "game/ui/ButtonPressedDisplacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void ButtonPressedDisplacement::Start() { Prepare(); }

// A press can reach the button before its first Start pass: a menu opened by a key in one frame
// hands out the next frame's touches before it starts what was switched on.
void ButtonPressedDisplacement::Prepare() {
    if (_prepared) return;
    button = Engine::Handle<Engine::Button>(GetComponent<Engine::Button>());
    pos = textRect->transform().LocalPosition();
    _prepared = true;
}

void ButtonPressedDisplacement::Down() {
    Prepare();
    if (!button->IsInteractable()) return;
    textRect->transform().SetLocalPosition(
        Engine::Vector3(pos.x + static_cast<float>(offsetX), pos.y - static_cast<float>(offsetY), pos.z));
}

void ButtonPressedDisplacement::Up() {
    Prepare();
    if (button->IsInteractable()) textRect->transform().SetLocalPosition(pos);
}
