#pragma once
// The touches of the current frame as the world's input reports them.
#include <vector>

#include "engine/input/Touch.h"

namespace Engine {
class World;
}

class InputHelper {
public:
    // A new list of this frame's touches, in the input's order (ended and canceled ones included).
    static std::vector<Engine::Touch> GetTouches(const Engine::World& world);
};
