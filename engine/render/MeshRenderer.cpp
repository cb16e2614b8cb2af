/*
 * Computes a mesh renderer's world bounds; without a mesh they shrink to the object's position.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace Engine {

Bounds MeshRenderer::WorldBounds() const {
    Vector3 position = transform().Position();
    if (!mesh) return {position, position};
    return mesh->LocalBounds().Transformed(transform().LocalToWorldMatrix());
}

}  // namespace Engine
