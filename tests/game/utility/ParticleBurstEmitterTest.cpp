// A burst for an event: fired at an object (a caught ball) or where the emitter stands, left in
// the world where it was fired, added to a burst still alive, and never past the system's buffer.
#include "game/utility/ParticleBurstEmitter.h"

#include "engine/core/Transform.h"
#include "engine/render/AnimationSystem.h"
#include "tests/game/utility/UtilityWorld.h"

using namespace UtilityTest;
using Tarvex::Utility::ParticleBurstEmitter;

namespace {

class Bursts : public UtilityWorld {
protected:
    Bursts() : UtilityWorld(0.02) {}

    ParticleBurstEmitter& MakeEmitter(int count, int maxParticles) {
        GameObject& effect = world.CreateObject("Pop");
        auto& system = effect.AddComponent<ParticleSystem>();
        system.playOnAwake = false;
        system.looping = false;
        system.rateOverTime = 0;
        system.maxParticles = maxParticles;
        system.startLifetime = {0.5f, 0.5f};
        system.startSpeed = {0, 0};
        system.shape = ParticleShape::Point;
        system.simulationSpace = SimulationSpace::World;
        system.Stop();  // as scene data has it: it woke with the default playOnAwake
        auto& emitter = effect.AddComponent<ParticleBurstEmitter>();
        emitter.count = count;
        return emitter;
    }

    AnimationSystem& animation = world.AddSystem<AnimationSystem>();
};

}  // namespace

TEST_F(Bursts, ABurstAtABallPopsThereAndStaysWhileTheEmitterMovesOn) {
    ParticleBurstEmitter& pop = MakeEmitter(6, 100);
    pop.offset = {0, 0.5f, 0};
    GameObject& ball = world.CreateObject("Ball");
    ball.transform().SetPosition({3, 1, 7});
    world.Tick();

    pop.EmitAt(Handle<GameObject>(ball));
    ParticleSystem& system = *pop.particle;
    EXPECT_EQ(system.ParticleCount(), 6);
    EXPECT_FALSE(system.IsPlaying());  // a burst, not a cycle: nothing more comes
    pop.transform().SetPosition({-20, 0, 0});
    world.Tick(5);
    EXPECT_EQ(system.ParticleCount(), 6);
    for (const Particle& p : system.Particles()) EXPECT_EQ(p.position, Vector3(3, 1.5f, 7));
    world.Tick(25);  // their half second of life
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(Bursts, BurstsAddUpToTheBufferAndNoFurther) {
    struct Case {
        int count, maxParticles, bursts, alive;
    } cases[] = {{5, 100, 3, 15}, {5, 12, 3, 12}, {0, 10, 2, 0}, {-4, 10, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " of " + std::to_string(c.maxParticles));
        ParticleBurstEmitter& pop = MakeEmitter(c.count, c.maxParticles);
        world.Tick();
        for (int i = 0; i < c.bursts; ++i) pop.Emit();
        EXPECT_EQ(pop.particle->ParticleCount(), c.alive);
        world.Destroy(pop.gameObject());
        world.Tick();
    }
}

TEST_F(Bursts, ASystemThatNeverWokeIgnoresABurst) {
    GameObject& dormant = world.CreateObject("Dormant");
    dormant.SetActive(false);
    auto& system = dormant.AddComponent<ParticleSystem>();
    system.Burst(5);
    EXPECT_EQ(system.ParticleCount(), 0);
}
