#pragma once
// Registers the level authors' tools (gizmos, the developer camera and commentary) under their
// class names.
namespace Engine {
class TypeRegistry;
}

void RegisterDevToolTypes(Engine::TypeRegistry& registry);
