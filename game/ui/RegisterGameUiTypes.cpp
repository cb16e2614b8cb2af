/*
 * Ties the interface classes to the names by which scene data refers to them. The string is the
 * key, separate from the C++ identifier: a class can be renamed freely, but changing its string
 * cuts off data that uses the old one.
 */
#include "game/ui/RegisterGameUiTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ui/ButtonPressedDisplacement.h"
#include "game/ui/CanvasRenderMode.h"
#include "game/ui/EndPanelBehaviour.h"
#include "game/ui/Fade.h"
#include "game/ui/FadeCamera.h"
#include "game/ui/FadeManagerBehaviour.h"
#include "game/ui/MusicPlayer.h"
#include "game/ui/PauseBehaviour.h"
#include "game/ui/PauseMangerBehaviour.h"
#include "game/ui/PauseShortcuts.h"
#include "game/ui/ToggleButtonBehaviour.h"
#include "game/ui/ToggleHideUI.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/TutorialTrigger.h"
#include "game/ui/TutorialType.h"
#include "game/ui/UIPauseMenuReload.h"
#include "game/ui/UpdateLabelBehaviour.h"

void RegisterGameUiTypes(Engine::TypeRegistry& registry) {
    registry.Component<EndPanelBehaviour>("EndPanelBehaviour");
    registry.Component<UpdateLabelBehaviour>("UpdateLabelBehaviour");

    // The pause menu's parts meet through scene wiring: PauseShortcuts, for one, reaches
    // PauseMangerBehaviour by its onTogglePause event.
    registry.Component<PauseMangerBehaviour>("PauseMangerBehaviour");
    registry.Component<ToggleButtonBehaviour>("ToggleButtonBehaviour");
    registry.Component<PauseBehaviour>("PauseBehaviour");
    registry.Component<UIPauseMenuReload>("UIPauseMenuReload");
    registry.Component<ToggleHideUI>("ToggleHideUI");
    registry.Component<ButtonPressedDisplacement>("ButtonPressedDisplacement");
    registry.Component<CanvasRenderMode>("CanvasRenderMode");
    registry.Component<PauseShortcuts>("PauseShortcuts");

    // Registered as an asset because TutorialManager refers to it through an AssetRef.
    registry.Asset<TutorialType>("TutorialType");
    registry.Component<TutorialManager>("TutorialManager");
    registry.Component<TutorialTrigger>("TutorialTrigger");

    registry.Component<Fade>("Fade");
    registry.Component<FadeCamera>("FadeCamera");
    // The name drops the namespace, so it must not clash with another registered type.
    registry.Component<Tarvex::Managers::FadeManagerBehaviour>("FadeManagerBehaviour");

    // Its AudioClip type is registered by the audio module.
    registry.Component<MusicPlayer>("MusicPlayer");
}
