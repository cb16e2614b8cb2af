/*
 * Pairs each asset whose type can be assigned with a duplicate the registry creates, then restores
 * by running the same assign the other way.
 */
#include "engine/scene/AssetSnapshot.h"

#include <typeindex>

#include "engine/core/World.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine {

AssetSnapshot::AssetSnapshot(const World& world, const TypeRegistry& registry) {
    for (const std::unique_ptr<Asset>& asset : world.Assets()) {
        const Asset& original = *asset;
        // Looks up the object's dynamic type, so a derived asset finds its own entry.
        const AssetType* type = registry.FindAsset(std::type_index(typeid(original)));
        if (!type || !type->assign) continue;
        std::unique_ptr<Asset> copy = type->create();
        type->assign(*copy, *asset);
        _kept.push_back({asset.get(), std::move(copy), type});
    }
}

void AssetSnapshot::Restore() const {
    for (const Copy& kept : _kept) kept.type->assign(*kept.original, *kept.copy);
}

}  // namespace Engine
