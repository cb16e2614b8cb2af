/*
 * Steps the animators and then the particle systems by one scaled frame time, so particles advance
 * after the clips have written their transforms and active flags.
 */
#include "engine/render/AnimationSystem.h"

#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {

void AnimationSystem::OnAnimate(World& world) {
    float deltaTime = world.time().DeltaTime();
    _animators.ForEach([&](Animator& a) { world.Guard(&a, "Animate", [&] { a.Advance(deltaTime); }); });
    _particleSystems.ForEach([&](ParticleSystem& p) { world.Guard(&p, "Animate", [&] { p.Advance(deltaTime); }); });
}

}  // namespace Engine
