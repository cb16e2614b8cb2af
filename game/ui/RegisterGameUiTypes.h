#pragma once
// Registers the game's interface components for scene data, under their class names:
// EndPanelBehaviour and UpdateLabelBehaviour.
namespace Engine {
class TypeRegistry;
}

void RegisterGameUiTypes(Engine::TypeRegistry& registry);
