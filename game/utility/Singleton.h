#pragma once
// One reachable component of type T per world: `class Music : public Singleton<Music>`, then
// `Music::Instance(world)`. Instance returns the cached component, else the first active T in the
// scene, else a new one on a new object named "<T's full name> (Singleton)" that survives scene
// unloads. Lookup and creation hold T's lock for that world.
//
// Destroying any T (with its scene, or a duplicate destroyed by other code) puts T into shutting
// down for the rest of that world's life: Instance then logs the warning
// "[Singleton] Instance '<T>' already destroyed. Returning null." and returns nullptr on every
// call. The end of the application is the end of its world, which takes this state with it.
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "game/utility/SingletonRegistry.h"

namespace Tarvex::Utility {

template <class T>
class Singleton : public Engine::Behaviour {
public:
    static T* Instance(Engine::World& world) {
        SingletonRegistry::Entry& entry = SingletonRegistry::Of(world).For(typeid(T));
        if (entry.shuttingDown) {
            world.log().Warning("[Singleton] Instance '{}' already destroyed. Returning null.", FullName());
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> hold(entry.lock);
        if (!entry.instance) entry.instance = world.FindObjectOfType<T>();
        if (!entry.instance) {
            Engine::GameObject& object = world.CreateObject();
            entry.instance = &object.AddComponent<T>();
            object.SetName(FullName() + " (Singleton)");
            world.DontDestroyOnLoad(object);
        }
        return static_cast<T*>(entry.instance.Get());
    }

    static std::string FullName() { return Engine::DemangledName(typeid(T).name()); }

protected:
    Singleton() = default;
    Singleton(const Singleton&) = default;

    void OnDestroy() override { SingletonRegistry::Of(world()).For(typeid(T)).shuttingDown = true; }
};

}  // namespace Tarvex::Utility
