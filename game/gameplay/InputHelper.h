#pragma once
// The touches of the current frame as the world's input reports them.
#include <vector>

#include "engine/input/Touch.h"

namespace Engine {
class World;
}

class InputHelper {
public:
    // This frame's touches, in the input's order (ended and canceled ones included), copied into
    // `touches` (the caller's buffer, reused frame after frame so that reading allocates nothing).
    static void GetTouches(const Engine::World& world, std::vector<Engine::Touch>& touches);
};
