/*
 * Waits out the delay in a routine, then asks RunWasWon for the outcome and raises the matching
 * signal.
 */
#include "game/ui/EndPanelBehaviour.h"

#include "engine/core/World.h"

void EndPanelBehaviour::ShowPanel() { StartRoutine(ChooseScreenAfterDelay()); }

Engine::Routine EndPanelBehaviour::ChooseScreenAfterDelay() {
    co_await Engine::WaitSeconds{delayToShowEndPanel->Value()};
    if (RunWasWon())
        OnActivateWinScreen->Raise();
    else
        OnActivateLoseScreen->Raise();
}

bool EndPanelBehaviour::RunWasWon() {
    // Only an unconnected variable falls through to the random pick; a connected one holding false
    // is a plain loss.
    if (gameState) return gameState->Value();
    // Misconfigured scene: still show a screen so the player is never stuck.
    world().log().Error(
        "EndPanelBehaviour on '{}': the game-state variable gameState is not connected; "
        "choosing the end screen at random",
        gameObject().Name());
    return world().random().Range(0, 2) == 1;
}
