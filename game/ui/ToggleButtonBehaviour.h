#pragma once
// An on/off button bound to a shared bool (the pause menu's sound and haptics switches). A click
// (Toggle) writes the negation into the variable; the sprite follows only when UpdateSprite runs,
// which the scene wires to the variable's change. Before its first frame it finds the Image and
// Button on its object, gives the button the sprite-swap transition with `pressedSprite` as its
// pressed look, and shows the variable's state. No per-frame work.
#include "engine/core/Behaviour.h"
#include "engine/data/SharedVariable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

class ToggleButtonBehaviour : public Engine::Script<ToggleButtonBehaviour> {
public:
    void Toggle();
    // onSprite while the variable is true, offSprite while it is false.
    void UpdateSprite();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("onSprite", onSprite, Engine::FieldFlag::Required);
        v.Field("offSprite", offSprite, Engine::FieldFlag::Required);
        v.Field("pressedSprite", pressedSprite);
        v.Field("toggleVariable", toggleVariable, Engine::FieldFlag::Required);
        v.Field("image", image);
        v.Field("button", button);
        v.Handler("Toggle", &ToggleButtonBehaviour::Toggle);
        v.Handler("UpdateSprite", &ToggleButtonBehaviour::UpdateSprite);
    }

    Engine::AssetRef<Engine::Sprite> onSprite;
    Engine::AssetRef<Engine::Sprite> offSprite;
    Engine::AssetRef<Engine::Sprite> pressedSprite;
    Engine::AssetRef<Engine::SharedBool> toggleVariable;
    Engine::Handle<Engine::Image> image;    // found before the first frame
    Engine::Handle<Engine::Button> button;  // found before the first frame

protected:
    void Start() override;
};
