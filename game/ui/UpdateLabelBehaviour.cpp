/*
 * Composes the level label on request and empties it again if the constant allows.
 */
#include "game/ui/UpdateLabelBehaviour.h"

#include "engine/core/World.h"

void UpdateLabelBehaviour::ShowLabel() {
    // The only field not marked Required in Reflect, hence the check here.
    if (!levelPlaying) {
        world().log().Error("UpdateLabelBehaviour on '{}': the level variable levelPlaying is not connected",
                            gameObject().Name());
        label->SetText("Error:nullRef");
        return;
    }
    // The value is written as stored, with no offset: 0 reads "level 0" with the default prefix.
    label->SetText(prependLabel + " " + std::to_string(levelPlaying->Value()));
}

void UpdateLabelBehaviour::HideLabel() {
    if (isToHideAtLevelEnd->Value()) label->SetText("");
}
