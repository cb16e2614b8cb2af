#pragma once
// The counter panel: shows a count in its label and pops in and out with a scale tween of half a
// second (overshooting on the way in). The panel starts invisible, at scale 0. A new pop does not
// stop one still running; the newer tween's writes stand. A count that grows bumps the label
// (grown by half, back in a fifth of a second), so every pick-up is seen on the counter too.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"

class CounterBehavior : public Engine::Script<CounterBehavior> {
public:
    // For the change of the carried-ball count: the plain decimal number; a rise bumps the label.
    void SetCounterValue(int ballCount);
    void ShowPanel();
    void HidePanel();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("panelTransform", panelTransform, Engine::FieldFlag::Required);
        v.Field("ballTextCount", ballTextCount, Engine::FieldFlag::Required);
        v.Handler("SetCounterValue", &CounterBehavior::SetCounterValue);
        v.Handler("ShowPanel", &CounterBehavior::ShowPanel);
        v.Handler("HidePanel", &CounterBehavior::HidePanel);
    }

protected:
    void Start() override;

private:
    void ScalePanel(float to, Engine::Ease ease);
    void BumpLabel();

    Engine::Handle<Engine::Transform> panelTransform;
    Engine::Handle<Engine::Text> ballTextCount;
    int _shownCount = 0;
};
