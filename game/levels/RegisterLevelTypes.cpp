/*
 * Binds level component classes to string names in the registry passed in, keeping no state of its
 * own.
 */
#include "game/levels/RegisterLevelTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/levels/LevelLoaderAsync.h"
#include "game/levels/LevelManagerDebugger.h"
#include "game/levels/LevelSaveManager.h"
#include "game/levels/LoviqAdapter.h"

void RegisterLevelTypes(Engine::TypeRegistry& registry) {
    // The name is a separate string, so renaming the C++ class leaves the registered name
    // unchanged.
    registry.Component<Tarvex::LevelManager::LevelSaveManager>("LevelSaveManager");
    registry.Component<Tarvex::LevelManager::LevelLoaderAsync>("LevelLoaderAsync");
    registry.Component<Tarvex::LevelManager::LevelManagerDebugger>("LevelManagerDebugger");
    registry.Component<Tarvex::LoviqAdapter>("LoviqAdapter");
}
