#pragma once
// The class-wide state of Singleton<T> and SingletonAsset<T>, kept per world (one entry per T),
// so that every world, every test's included, has its own singletons and its own shutting-down
// flags. A data asset of its world (id "(singletons)"), made on first use: an asset, not a
// system, because it may be made from a contact or a tween completion, while the world walks its
// systems. It lives and dies with its world.
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace Engine {
class World;
}

namespace Tarvex::Utility {

class SingletonRegistry final : public Engine::Asset {
public:
    struct Entry {
        bool shuttingDown = false;                   // m_ShuttingDown: once true, never reset
        std::recursive_mutex lock;                   // m_Lock: a T's creation may ask for the instance again
        Engine::Handle<Engine::Component> instance;  // m_Instance
        Engine::Asset* asset = nullptr;              // SingletonAsset's _instance (assets live as long as the world)
    };

    static SingletonRegistry& Of(Engine::World& world);
    Entry& For(std::type_index type) { return _entries[type]; }

private:
    std::unordered_map<std::type_index, Entry> _entries;
};

}  // namespace Tarvex::Utility
