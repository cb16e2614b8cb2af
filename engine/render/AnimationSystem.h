#pragma once
// Steps every enabled Animator and ParticleSystem once a frame, at the animate step (after
// Update and routines, before LateUpdate), by the scaled frame time; and keeps the enabled
// VirtualCameras, in the order they were enabled, for the CameraBrain.
//
// A world that uses any of these components adds it: `world.AddSystem<Engine::AnimationSystem>()`.
// Without it, enabling such a component fails with an error naming the missing system.
// Components join and leave in OnEnable and OnDisable, also while a pass runs (a clip that
// deactivates an object, a trigger that activates one): a component enabled during a pass is
// stepped from the next frame on. Costs: one pointer per enabled component; stepping allocates
// nothing.
#include <cstddef>
#include <vector>

#include "engine/core/System.h"

namespace Engine {

class Animator;
class ParticleSystem;
class VirtualCamera;

// Components in the order they joined; a removal during a pass leaves a hole filled afterwards.
template <class T>
class ComponentRoster {
public:
    void Add(T& item) { _items.push_back(&item); }
    void Remove(T& item) {
        for (auto& entry : _items)
            if (entry == &item) entry = nullptr;
        if (_passes == 0) std::erase(_items, nullptr);
    }
    template <class F>
    void ForEach(F&& f) {
        struct Pass {  // fills the holes on the way out, also when `f` throws
            ComponentRoster& roster;
            explicit Pass(ComponentRoster& r) : roster(r) { ++roster._passes; }
            ~Pass() {
                if (--roster._passes == 0) std::erase(roster._items, nullptr);
            }
        } pass(*this);
        std::size_t count = _items.size();  // those that join now wait for the next pass
        for (std::size_t i = 0; i < count; ++i)
            if (T* item = _items[i]) f(*item);
    }

private:
    std::vector<T*> _items;
    int _passes = 0;
};

class AnimationSystem final : public System {
public:
    void OnAnimate(World& world) override;

    ComponentRoster<Animator>& Animators() { return _animators; }
    ComponentRoster<ParticleSystem>& ParticleSystems() { return _particleSystems; }
    ComponentRoster<VirtualCamera>& VirtualCameras() { return _virtualCameras; }

private:
    ComponentRoster<Animator> _animators;
    ComponentRoster<ParticleSystem> _particleSystems;
    ComponentRoster<VirtualCamera> _virtualCameras;
};

}  // namespace Engine
