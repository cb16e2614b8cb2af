/*
 * Forwards to the world's input and returns its touches by value.
 */
#include "game/gameplay/InputHelper.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

std::vector<Engine::Touch> InputHelper::GetTouches(const Engine::World& world) {
    return world.Get<Engine::Input>().Touches();
}
