#pragma once
// Registers the types that the engine's data layer brings: the data assets of engine/data
// (shared variables, constants, signals, lists) and the listener components of this module.
// Other modules register theirs the same way (RegisterPhysicsTypes, ...); docs/scene-format.md
// tells how.
namespace Engine {

class TypeRegistry;

void RegisterSceneTypes(TypeRegistry& registry);

}  // namespace Engine
