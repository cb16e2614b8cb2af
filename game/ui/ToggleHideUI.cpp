/*
 * Both entry points change `state` and then run Apply, which pushes it to the listed objects: to
 * others by recursive activation, to the component's own object by colour.
 */
#include "game/ui/ToggleHideUI.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

void SetActiveWithDescendants(Engine::GameObject& object, bool active) {
    object.SetActive(active);
    Engine::Transform& transform = object.transform();
    for (int i = 0; i < transform.ChildCount(); ++i)
        SetActiveWithDescendants(transform.GetChild(i).gameObject(), active);
}

}  // namespace

void ToggleHideUI::Toggle() {
    state = !state;
    Apply();
}

// Applies even when `shown` equals the present state, so a first SetState(true) still activates
// objects that the scene left inactive.
void ToggleHideUI::SetState(bool shown) {
    state = shown;
    Apply();
}

void ToggleHideUI::Apply() {
    for (const Engine::Handle<Engine::GameObject>& entry : images) {
        Engine::GameObject& object = *entry;
        if (&object == &gameObject())
            ShowOwnObjectByColour();
        else
            SetActiveWithDescendants(object, state);
    }
}

void ToggleHideUI::ShowOwnObjectByColour() {
    // The colours are fixed, not remembered: an image tinted red in the scene comes back plain
    // white after a hide and a show.
    constexpr Engine::Color kClear{0, 0, 0, 0};
    Engine::Handle<Engine::Image>(GetComponent<Engine::Image>())->color = state ? Engine::Color{1, 1, 1, 1} : kClear;
    Engine::Handle<Engine::Text>(GetComponentInChildren<Engine::Text>())->color =
        state ? Engine::Color{0, 0, 0, 1} : kClear;
}
