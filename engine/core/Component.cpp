/*
 * Reaches the transform and world through the owning object, so the component must be attached
 * first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace Engine {

Transform& Component::transform() const { return _gameObject->transform(); }
World& Component::world() const { return _gameObject->world(); }

}  // namespace Engine
