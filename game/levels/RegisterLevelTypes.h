#pragma once
// Registers the level cycle's components: LevelSaveManager, LevelLoaderAsync,
// LevelManagerDebugger and LoviqAdapter, under those names.
namespace Engine {
class TypeRegistry;
}

void RegisterLevelTypes(Engine::TypeRegistry& registry);
