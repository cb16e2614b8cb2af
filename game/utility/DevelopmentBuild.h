#pragma once
// Marks a world as running a development build: `world.AddSystem<DevelopmentBuild>()`. A world
// without it runs a release build (DestroyOnReleaseBuild removes what only developers see).
#include "engine/core/System.h"
#include "engine/core/World.h"

namespace Tarvex::Utility {

class DevelopmentBuild final : public Engine::System {
public:
    static bool In(const Engine::World& world) { return world.TryGet<DevelopmentBuild>() != nullptr; }
};

}  // namespace Tarvex::Utility
