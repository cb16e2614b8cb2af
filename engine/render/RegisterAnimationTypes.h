#pragma once
// Registers the animation half of the render module with the scene registry: the AnimationClip
// asset and the Animator, VirtualCamera, CameraBrain, LineRenderer and ParticleSystem components.
// A world whose scene uses them also needs the AnimationSystem (see AnimationSystem.h).
namespace Engine {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace Engine
