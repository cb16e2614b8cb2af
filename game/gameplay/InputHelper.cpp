/*
 * Copies the input's touch list into the caller's buffer, replacing whatever the buffer held
 * before.
 */
#include "game/gameplay/InputHelper.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

void InputHelper::GetTouches(const Engine::World& world, std::vector<Engine::Touch>& touches) {
    const std::vector<Engine::Touch>& current = world.Get<Engine::Input>().Touches();
    touches.assign(current.begin(), current.end());
}
