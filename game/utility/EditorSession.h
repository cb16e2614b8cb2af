#pragma once
// EditorSession: marks a world that the level editor runs. Components that exist only for level
// authors (RangeGizmo) remove themselves from worlds without one. Holds nothing and costs nothing.
#include "engine/core/System.h"
#include "engine/core/World.h"

namespace Tarvex::Utility {

class EditorSession final : public Engine::System {
public:
    static bool IsRunning(const Engine::World& world) { return world.TryGet<EditorSession>() != nullptr; }
};

}  // namespace Tarvex::Utility
