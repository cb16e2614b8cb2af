/*
 * Keeps a few pointer flags and derives the button's look from them. Each pointer or selection
 * callback updates its flag and then calls ShowState, which asks CurrentState for the winning
 * state and sets the image's override sprite. Callbacks that also invoke an event list do so last,
 * so listeners find the new state already shown.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Engine {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Image>();
}

void Button::SetInteractable(bool value) {
    interactable = value;
    ShowState();
}

void Button::SetSpriteState(const SpriteState& state) {
    spriteState = state;
    ShowState();
}

SelectionState Button::CurrentState() const {
    if (!interactable) return SelectionState::Disabled;
    // Dragging off a held button ends the pressed look but keeps down set, so dragging back on
    // restores it.
    if (_pointer.down && _pointer.inside) return SelectionState::Pressed;
    if (_pointer.selected) return SelectionState::Selected;
    if (_pointer.inside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Button::OnPointerEnter(const PointerEvent&) {
    _pointer.inside = true;
    ShowState();
}

void Button::OnPointerExit(const PointerEvent&) {
    _pointer.inside = false;
    ShowState();
}

void Button::OnPointerDown(const PointerEvent&) {
    // A press begun while not interactable never counts as held, even if the button becomes
    // interactable before release.
    _pointer.down = interactable;
    ShowState();
    onPress.Invoke();
}

void Button::OnPointerUp(const PointerEvent&) {
    _pointer.down = false;
    ShowState();
    onRelease.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
    if (interactable) onClick.Invoke();
}

void Button::OnSelect() {
    _pointer.selected = true;
    ShowState();
}

void Button::OnDeselect() {
    _pointer.selected = false;
    ShowState();
}

void Button::OnDisable() {
    // Clears all three flags, so a button disabled while held does not come back looking pressed.
    _pointer = PointerState();
    ShowState();
}

void Button::ShowState() {
    Image* image = targetGraphic.Get();
    // Without SpriteSwap the override sprite is left untouched, not cleared.
    if (transition != ButtonTransition::SpriteSwap || !image) return;
    switch (CurrentState()) {
        case SelectionState::Normal: image->overrideSprite = nullptr; break;
        case SelectionState::Highlighted: image->overrideSprite = spriteState.highlightedSprite; break;
        case SelectionState::Pressed: image->overrideSprite = spriteState.pressedSprite; break;
        case SelectionState::Selected: image->overrideSprite = spriteState.selectedSprite; break;
        case SelectionState::Disabled: image->overrideSprite = spriteState.disabledSprite; break;
    }
}

}  // namespace Engine
