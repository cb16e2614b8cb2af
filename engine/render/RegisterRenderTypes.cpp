/*
 * Ties scene type names to the C++ types that draw, and gives the two asset types a hook that
 * finishes the object from its own fields.
 */
#include "engine/render/RegisterRenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/ContactShadows.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    // A mesh that names no primitive is left as it is, so its geometry must come from elsewhere.
    registry.Asset<Mesh>("Mesh", [](Mesh& mesh) {
        if (!mesh.primitive.empty()) mesh.BuildPrimitive();
    });
    registry.Asset<Material>("Material", [](Material& material) { material.ApplySceneValues(); });
    registry.Component<MeshRenderer>("MeshRenderer");
    registry.Component<Camera>("Camera");
    registry.Component<Light>("Light");
    registry.Component<Sky>("Sky");
    registry.Component<ContactShadows>("ContactShadows");
}

}  // namespace Engine
