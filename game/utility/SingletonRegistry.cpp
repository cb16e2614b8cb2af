#include "game/utility/SingletonRegistry.h"

#include "engine/core/World.h"

namespace Tarvex::Utility {

SingletonRegistry& SingletonRegistry::Of(Engine::World& world) {
    if (auto* registry = world.TryGet<SingletonRegistry>()) return *registry;
    return world.AddSystem<SingletonRegistry>();
}

}  // namespace Tarvex::Utility
