#pragma once
// Registers the utility components (timed routines, transform helpers, event and lifecycle
// adapters) under their class names.
namespace Engine {
class TypeRegistry;
}

void RegisterUtilityTypes(Engine::TypeRegistry& registry);
