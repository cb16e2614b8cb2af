#pragma once
// One reachable data asset of type T per world: `class Catalogue : public SingletonAsset<Catalogue>`,
// then `Catalogue::Instance(world)`: the first loaded T, or nullptr (and a new search next call)
// when the world has none. No lock, no creation, no log.
#include <typeinfo>

#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "game/utility/SingletonRegistry.h"

namespace Tarvex::Utility {

template <class T>
class SingletonAsset : public Engine::Asset {
public:
    static T* Instance(Engine::World& world) {
        SingletonRegistry::Entry& entry = SingletonRegistry::Of(world).For(typeid(T));
        if (!entry.asset)
            for (auto& asset : world.Assets())
                if (auto* t = dynamic_cast<T*>(asset.get())) {
                    entry.asset = t;
                    break;
                }
        return static_cast<T*>(entry.asset);
    }

protected:
    SingletonAsset() = default;
};

}  // namespace Tarvex::Utility
