#pragma once
// A pressable interface element. onClick runs when a press is lifted over the button it began
// on, while the button is interactable. onPress and onRelease run for every press and release
// of the button (also when it is not interactable: a press effect checks `interactable` itself),
// for effects such as shifting the label while the finger is down.
//
// The state shown is, in this order: disabled (not interactable), pressed (held, with the pointer
// on it), selected (pressed last), highlighted (a pointer on it), normal. With the SpriteSwap
// transition, the target image's overrideSprite becomes that state's sprite (none for normal, or
// when the state has no sprite, which shows the image's own sprite).
//
// Handlers: "SetInteractable" (bool).
#include <utility>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/data/EventList.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Image;

enum class ButtonTransition { None, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

template <>
struct EnumNames<ButtonTransition> {
    static constexpr std::pair<ButtonTransition, const char*> values[] = {{ButtonTransition::None, "None"},
                                                                          {ButtonTransition::SpriteSwap, "SpriteSwap"}};
};

struct SpriteState {
    AssetRef<Sprite> highlightedSprite;
    AssetRef<Sprite> pressedSprite;
    AssetRef<Sprite> selectedSprite;
    AssetRef<Sprite> disabledSprite;

    template <class V>
    void Reflect(V& v) {
        v.Field("highlightedSprite", highlightedSprite);
        v.Field("pressedSprite", pressedSprite);
        v.Field("selectedSprite", selectedSprite);
        v.Field("disabledSprite", disabledSprite);
    }
};

class Button final : public Script<Button>, public PointerHandler {
public:
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::None;
    SpriteState spriteState;
    // The image whose sprite the transition swaps; the Image on the same object when unset.
    Handle<Image> targetGraphic;
    EventList<> onClick;
    EventList<> onPress;
    EventList<> onRelease;

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value);
    // Puts another sprite set in place and shows the current state with it.
    void SetSpriteState(const SpriteState& state);
    SelectionState CurrentState() const;

    void OnPointerEnter(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    bool IsSelectable() const override { return interactable; }
    void OnSelect() override;
    void OnDeselect() override;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("interactable", interactable);
        v.Field("transition", transition);
        v.Field("spriteState", spriteState);
        v.Field("targetGraphic", targetGraphic);
        v.Field("onClick", onClick);
        v.Field("onPress", onPress);
        v.Field("onRelease", onRelease);
        v.Handler("SetInteractable", &Button::SetInteractable);
    }

protected:
    void Awake() override;
    void OnEnable() override { ShowState(); }
    void OnDisable() override;

private:
    // Puts the current state's sprite on the target image.
    void ShowState();

    // What the pointer is doing to this button; a copy (Instantiate) starts untouched.
    struct PointerState {
        bool down = false;
        bool inside = false;
        bool selected = false;
        PointerState() = default;
        PointerState(const PointerState&) {}
        PointerState& operator=(const PointerState&) {
            down = inside = selected = false;
            return *this;
        }
    };
    PointerState _pointer;
};

}  // namespace Engine
