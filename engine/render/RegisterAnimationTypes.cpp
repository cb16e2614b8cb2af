/*
 * Ties each animation type to the name string the registry holds it under: AnimationClip goes in
 * as an asset and the rest as components, and none of them passes a callback as the Mesh and
 * Material registrations do.
 */
#include "engine/render/RegisterAnimationTypes.h"

#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.Asset<AnimationClip>("AnimationClip");
    registry.Component<Animator>("Animator");
    registry.Component<VirtualCamera>("VirtualCamera");
    registry.Component<CameraBrain>("CameraBrain");
    registry.Component<LineRenderer>("LineRenderer");
    registry.Component<ParticleSystem>("ParticleSystem");
}

}  // namespace Engine
