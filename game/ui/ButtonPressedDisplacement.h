#pragma once
// A press effect: while the button on this object is held, its text (or another child) sits
// `offsetX` right and `offsetY` down of where it rests. Down and Up are wired to the button's
// press and release; both do nothing while the button is not interactable. Before its first frame
// (or at its first press, if that comes first) it finds the button and records the rest position,
// local to the text's parent.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class ButtonPressedDisplacement : public Engine::Script<ButtonPressedDisplacement> {
public:
    void Down();
    void Up();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("offsetX", offsetX);
        v.Field("offsetY", offsetY);
        v.Field("textRect", textRect, Engine::FieldFlag::Required);
        v.Field("button", button);
        v.Handler("Down", &ButtonPressedDisplacement::Down);
        v.Handler("Up", &ButtonPressedDisplacement::Up);
    }

    int offsetX = 0;  // local units, rightward
    int offsetY = 4;  // local units, downward
    Engine::Handle<Engine::RectTransform> textRect;
    Engine::Vector3 pos{0};                 // the rest position, recorded before the first frame
    Engine::Handle<Engine::Button> button;  // found before the first frame

protected:
    void Start() override;

private:
    void Prepare();
    bool _prepared = false;
};
