#pragma once
// A world-wide service with hooks into the frame (physics, tweens, input, rendering, audio, ...).
// The world calls OnAdded once, when the system is added, and then the frame hooks of its systems
// in the order they were added:
//   OnInput        step 1, before Start
//   OnFixedStep    step 3, after FixedUpdate of every component, once per fixed step
//   OnAnimate      step 6, after routines (tweens, animators, particles)
//   OnRender       step 9, after destruction (skipped by headless runs that add no renderer)
// A system with no hooks is a plain service (settings, analytics, ...).
namespace Engine {

class World;

class System {
public:
    virtual ~System() = default;
    // The world that the system now belongs to, for services that act outside the frame hooks.
    virtual void OnAdded(World&) {}
    virtual void OnInput(World&) {}
    virtual void OnFixedStep(World&, float) {}
    virtual void OnAnimate(World&) {}
    virtual void OnRender(World&) {}
};

}  // namespace Engine
