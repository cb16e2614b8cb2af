#pragma once
// Starts a tutorial hint when its tutorial level starts: OnLevelStart (wired to the start of
// gameplay) answers with `onTutorialLevelStart` only while `currentLevel` is `tutorialLevel`
// (0-based, as the level store counts). What hides the hint again (the first jump, the first
// ball) is scene wiring on the TutorialManager.
#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"
#include "engine/data/SharedVariable.h"

class TutorialTrigger : public Engine::Script<TutorialTrigger> {
public:
    void OnLevelStart() {
        if (currentLevel->Value() == tutorialLevel) onTutorialLevelStart.Invoke();
    }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("currentLevel", currentLevel, Engine::FieldFlag::Required);
        v.Field("tutorialLevel", tutorialLevel);
        v.Field("onTutorialLevelStart", onTutorialLevelStart);
        v.Handler("OnLevelStart", &TutorialTrigger::OnLevelStart);
    }

    Engine::AssetRef<Engine::SharedInt> currentLevel;
    int tutorialLevel = 0;
    Engine::EventList<> onTutorialLevelStart;
};
