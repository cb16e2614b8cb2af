/*
 * Picks the light for the scene by walking the world's objects in order on each call; the result
 * is null when no light qualifies, so callers must check it.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"

namespace Engine {

Vector3 Light::DirectionTowardsLight() const { return -transform().Forward(); }

Light* Light::Main(const World& world) {
    for (auto& object : world.Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        for (auto& component : object->Components())
            if (auto* light = FastCast<Light>(component.get()); light && light->IsActiveAndEnabled()) return light;
    }
    return nullptr;
}

}  // namespace Engine
