#pragma once
// Writes the level number into a label, after a prefix and a space ("level 12"), and clears the
// label at the end of a level when isToHideAtLevelEnd says so. Without a levelPlaying variable it
// logs the misconfiguration and shows "Error:nullRef" instead of a number.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Constant.h"
#include "engine/data/SharedVariable.h"
#include "engine/ui/Text.h"

class UpdateLabelBehaviour : public Engine::Script<UpdateLabelBehaviour> {
public:
    void ShowLabel();
    void HideLabel();

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("prependLabel", prependLabel);
        v.Field("label", label, Engine::FieldFlag::Required);
        v.Field("isToHideAtLevelEnd", isToHideAtLevelEnd, Engine::FieldFlag::Required);
        v.Field("levelPlaying", levelPlaying);
        v.Handler("ShowLabel", &UpdateLabelBehaviour::ShowLabel);
        v.Handler("HideLabel", &UpdateLabelBehaviour::HideLabel);
    }

private:
    std::string prependLabel = "level";
    Engine::Handle<Engine::Text> label;
    Engine::AssetRef<Engine::ConstBool> isToHideAtLevelEnd;
    Engine::AssetRef<Engine::SharedInt> levelPlaying;
};
