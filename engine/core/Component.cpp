/*
 * Gives a component its owner and caches that object's transform and world.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace Engine {

void Component::AttachTo(GameObject& object) {
    _gameObject = &object;
    _transform = &object.transform();
    _world = &object.world();
}

}  // namespace Engine
