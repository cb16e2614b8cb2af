#pragma once
// Registers the interface with the scene registry: the RectTransform, Canvas, Image, Button and
// Text components and the Sprite and Font assets. A world whose scene uses them also needs the
// UiSystem (and Input, for the pointer).
namespace Engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace Engine
