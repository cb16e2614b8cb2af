/*
 * Finds a world's registry, creating it on first use.
 */
#include "game/utility/SingletonRegistry.h"

#include "engine/core/World.h"

namespace Tarvex::Utility {

namespace {
// Lookup and creation share this id; otherwise every call would try to create another registry.
constexpr const char* kId = "(singletons)";
}

SingletonRegistry& SingletonRegistry::Of(Engine::World& world) {
    if (auto* registry = world.FindAsset<SingletonRegistry>(kId)) return *registry;
    return world.CreateAsset<SingletonRegistry>(kId);
}

}  // namespace Tarvex::Utility
