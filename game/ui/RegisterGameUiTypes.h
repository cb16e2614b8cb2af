#pragma once
// Registers the game's interface components for scene data, under their class names:
// EndPanelBehaviour and UpdateLabelBehaviour; the pause menu's PauseMangerBehaviour,
// ToggleButtonBehaviour, PauseBehaviour, UIPauseMenuReload, ToggleHideUI,
// ButtonPressedDisplacement, CanvasRenderMode and PauseShortcuts; the tutorial's TutorialType
// asset, TutorialManager and TutorialTrigger; the fades Fade, FadeCamera and FadeManagerBehaviour.
namespace Engine {
class TypeRegistry;
}

void RegisterGameUiTypes(Engine::TypeRegistry& registry);
