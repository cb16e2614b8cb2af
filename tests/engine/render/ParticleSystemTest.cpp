/*
 * Runs particle systems in a small test world with a fixed frame time and seed, then checks how
 * many particles live, where they are and how they look. A test sets the fields of the effect's
 * system, advances the world with Tick and reads the particles back. Settings go in before the
 * first Tick, because a burst at time 0 fires in that frame. New particles appear at the end of a
 * frame with age 0, so after n frames the first ones have aged n - 1 steps; many expected numbers
 * rest on this.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// A world with an effect object "Fx"; frames of `step` seconds.
struct Effect : TestSupport::TestWorld {
    // The base class is built first, so world exists when the members below use it. They in turn
    // depend on their order: the animation system, then the object, then the particle system on
    // that object.
    explicit Effect(double step = 0.1, uint32_t seed = 7) : TestWorld({.frameTime = step, .seed = seed}) {}
    // A long-lived system emitting only by rate.
    ParticleSystem& Add(GameObject& object) {
        // A cycle and a lifetime of 100 s outlast the runs here, so unless a test shortens them no
        // particle dies and no cycle wraps, and the live count equals the number emitted. The rate
        // is left at its default, which gives one particle per 0.1 s frame.
        auto& fx = object.AddComponent<ParticleSystem>();
        fx.duration = 100;
        fx.startLifetime = {100, 100};
        return fx;
    }
    AnimationSystem& system = world.AddSystem<AnimationSystem>();
    GameObject& object = world.CreateObject("Fx");
    ParticleSystem& fx = Add(object);
};

// Emits once at the start of the cycle and nothing by rate.
void BurstOnly(ParticleSystem& fx, int count) {
    // The rate has to be cleared as well, because a new system emits by rate by default and would
    // blur the count.
    fx.rateOverTime = 0;
    fx.bursts = {{0, count}};
}

// Returns copies, so a snapshot taken before a Tick can be compared with the state after it.
std::vector<Vector3> Positions(const ParticleSystem& fx) {
    std::vector<Vector3> out;
    for (const Particle& p : fx.Particles()) out.push_back(p.position);
    return out;
}

// One run: frames of step seconds at rate particles per second, and the count expected at the end.
struct RateCase {
    double step;
    float rate;
    int frames;
    int expected;
};

}  // namespace

TEST(ParticleSystem, EmitsAtItsRateOverTime) {
    // The fraction left over in a frame must carry to the next. At 25/s a 0.1 s frame is worth 2.5
    // particles, so four frames give 10, where rounding each frame down would give 8. The last
    // case earns only half a particle and so shows none.
    const RateCase cases[] = {
        {0.1, 10, 10, 10}, {0.1, 10, 25, 25},      {0.1, 3, 10, 3},         {0.1, 25, 4, 10},
        {0.1, 0, 10, 0},   {1.0 / 60, 10, 60, 10}, {1.0 / 60, 30, 120, 60}, {0.25, 2, 1, 0},
    };
    for (const RateCase& c : cases) {
        Effect e(c.step);
        e.fx.rateOverTime = c.rate;
        e.world.Tick(c.frames);
        EXPECT_EQ(e.fx.ParticleCount(), c.expected) << c.rate << "/s for " << c.frames << " frames of " << c.step;
    }
}

TEST(ParticleSystem, BurstsFireAtTheirTimeInEveryCycleOfALoopingSystem) {
    Effect e;
    // Frame 11 covers 1.0 to 1.1 s and so contains the wrap at 1.05 s.
    e.fx.duration = 1.05f;  // the second cycle begins inside frame 11
    e.fx.rateOverTime = 0;
    e.fx.bursts = {{0, 5}, {0.45f, 3}};
    std::vector<int> counts;
    for (int frame = 1; frame <= 11; ++frame) {
        e.world.Tick();
        counts.push_back(e.fx.ParticleCount());
    }
    // The burst of 5 comes in frame 1, the burst of 3 in frame 5, which covers 0.4 to 0.5 s, and
    // the first burst again in frame 11: 5, then 8, then 13.
    EXPECT_EQ(counts, (std::vector<int>{5, 5, 5, 5, 8, 8, 8, 8, 8, 8, 13}));
}

TEST(ParticleSystem, AOneShotEmitsOnceAndStopsWhenItsParticlesAreGone) {
    Effect e;
    e.fx.looping = false;
    e.fx.duration = 0.5f;
    e.fx.startLifetime = {0.25f, 0.25f};
    BurstOnly(e.fx, 4);
    e.world.Tick();
    EXPECT_EQ(e.fx.ParticleCount(), 4);
    // The particles live 0.25 s and are gone well before the cycle ends, so at 0.5 s nothing is
    // left to emit or to finish and the system stops without a call to Stop().
    e.world.Tick(4);  // 0.5 s: the cycle is over
    EXPECT_FALSE(e.fx.IsEmitting());
    EXPECT_EQ(e.fx.ParticleCount(), 0);
    EXPECT_FALSE(e.fx.IsPlaying());
    e.world.Tick(20);
    EXPECT_EQ(e.fx.ParticleCount(), 0);  // no second cycle

    // Play() on a finished one-shot starts a new cycle from time 0, which fires the burst again.
    e.fx.Play();
    e.world.Tick();
    EXPECT_EQ(e.fx.ParticleCount(), 4);
}

TEST(ParticleSystem, StopEndsEmissionAndLetsLiveParticlesFinish) {
    Effect e;
    e.fx.rateOverTime = 10;
    e.fx.startLifetime = {0.95f, 0.95f};
    e.fx.startSpeed = {1, 1};
    e.world.Tick(20);
    int live = e.fx.ParticleCount();
    ASSERT_GE(live, 9);

    e.fx.Stop();
    // IsPlaying() goes false at once, while IsAlive() stays true for as long as particles remain.
    EXPECT_FALSE(e.fx.IsPlaying());
    EXPECT_TRUE(e.fx.IsAlive());
    std::vector<Vector3> before = Positions(e.fx);
    e.world.Tick();
    // Births were one per 0.1 s frame, so deaths are spaced the same way and one frame takes
    // exactly one particle.
    EXPECT_EQ(e.fx.ParticleCount(), live - 1);  // only the oldest died
    EXPECT_NE(Positions(e.fx), before);         // the rest still move
    // Ten frames are 1 s, longer than the 0.95 s lifetime, so even the youngest particle is gone
    // by the end.
    for (int frame = 0; frame < 10; ++frame) {
        int count = e.fx.ParticleCount();
        e.world.Tick();
        EXPECT_LE(e.fx.ParticleCount(), count);
    }
    EXPECT_EQ(e.fx.ParticleCount(), 0);
    EXPECT_FALSE(e.fx.IsAlive());
}

TEST(ParticleSystem, PlayAfterStopRestartsTheCycleAndPlayWhilePlayingChangesNothing) {
    Effect e;
    BurstOnly(e.fx, 5);
    e.world.Tick(3);
    e.fx.Play();  // already playing: no restart, no second burst
    e.world.Tick();
    EXPECT_EQ(e.fx.ParticleCount(), 5);
    e.fx.Stop();
    e.fx.Play();
    EXPECT_FLOAT_EQ(e.fx.CycleTime(), 0);
    e.world.Tick();
    // The first five are still alive thanks to their 100 s lifetime, and the restarted cycle adds
    // five more.
    EXPECT_EQ(e.fx.ParticleCount(), 10);
}

TEST(ParticleSystem, ClearRemovesLiveParticlesAndKeepsPlaying) {
    Effect e;
    e.fx.rateOverTime = 10;
    e.world.Tick(5);
    e.fx.Clear();
    EXPECT_EQ(e.fx.ParticleCount(), 0);
    EXPECT_TRUE(e.fx.IsPlaying());
    e.world.Tick(2);
    // Only particles born after Clear() count: two frames at 10/s give 2.
    EXPECT_EQ(e.fx.ParticleCount(), 2);
}

TEST(ParticleSystem, PlayStopAndClearReachTheSystemsOfChildren) {
    Effect e;
    GameObject& sparks = e.world.CreateObject("Sparks", &e.object.transform());
    ParticleSystem& child = e.Add(sparks);
    // Lets the child emit first, so that the empty count after Clear() means something.
    e.world.Tick(3);
    e.fx.Stop();
    EXPECT_FALSE(child.IsPlaying());
    e.fx.Clear();
    EXPECT_EQ(child.ParticleCount(), 0);
    e.fx.Play();
    EXPECT_TRUE(child.IsPlaying());
    child.Stop();  // a child's own Stop leaves its parent alone
    EXPECT_TRUE(e.fx.IsPlaying());
}

TEST(ParticleSystem, WithoutPlayOnAwakeNothingEmitsUntilPlay) {
    Effect e;
    GameObject& quiet = e.world.CreateObject("Quiet");
    // The object is inactive while the component is added, so playOnAwake can be changed before
    // the system wakes. Switching it off on an active object could come too late.
    quiet.SetActive(false);
    ParticleSystem& fx = e.Add(quiet);
    fx.playOnAwake = false;
    quiet.SetActive(true);
    e.world.Tick(5);
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_EQ(fx.ParticleCount(), 0);
    fx.Play();
    e.world.Tick(5);
    EXPECT_EQ(fx.ParticleCount(), 5);
}

TEST(ParticleSystem, NeverHoldsMoreThanMaxParticlesAndNeverReallocatesWhileRunning) {
    Effect e;
    e.fx.maxParticles = 20;
    e.fx.startLifetime = {1, 1};
    // At 50/s and a 1 s lifetime about 50 particles would be alive, so the cap of 20 holds
    // emission back throughout, not just at the opening burst of 50.
    e.fx.rateOverTime = 50;
    e.fx.bursts = {{0, 50}};
    e.world.Tick();
    EXPECT_EQ(e.fx.ParticleCount(), 20);
    // Taken after the first frame, when the buffer is already full. The 200 frames that follow
    // replace the particles many times over, and an unchanged address shows that storage is
    // reused.
    const Particle* buffer = e.fx.Particles().data();
    for (int frame = 0; frame < 200; ++frame) {
        e.world.Tick();
        ASSERT_LE(e.fx.ParticleCount(), 20);
    }
    EXPECT_EQ(e.fx.Particles().data(), buffer);
}

// A content file's count is outside input: a mistyped one must not reserve gigabytes.
TEST(ParticleSystem, AHugeMaxParticlesIsHeldToTheLimitWithAWarning) {
    Effect e;
    GameObject& held = e.world.CreateObject("Held");
    // Kept inactive until both values are set, so the system wakes with the huge maximum already
    // in place.
    held.SetActive(false);
    ParticleSystem& fx = e.Add(held);
    fx.maxParticles = 1'000'000'000;
    // The burst asks for more than the maximum, so the count reaches whatever cap is in force. Two
    // billion still fits in a 32-bit int.
    BurstOnly(fx, 2'000'000'000);
    held.SetActive(true);
    e.world.Tick();
    EXPECT_EQ(fx.ParticleCount(), ParticleSystem::kParticleLimit);
    EXPECT_TRUE(e.world.log().Contains("ParticleSystem on 'Held': maxParticles 1000000000 is above the limit of 10000",
                                       LogLevel::Warning));
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticlesAndCopiesDoNotRepeatEachOther) {
    auto run = [](uint32_t seed) {
        Effect e(0.1, seed);
        e.fx.shape = ParticleShape::Sphere;
        e.fx.startSpeed = {1, 3};
        e.fx.startSize = {0.5f, 1};
        e.fx.gravityModifier = 0.5f;
        e.world.Tick(20);
        return Positions(e.fx);
    };
    std::vector<Vector3> first = run(42);
    // Ensures the comparisons below are between 20 real positions and not between empty lists.
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);

    Effect e;
    GameObject& other = e.world.Instantiate(e.object);
    e.world.Tick(5);
    // Both systems have the same settings and run the same five frames, so only their random draws
    // can set them apart.
    EXPECT_NE(Positions(*other.GetComponent<ParticleSystem>()), Positions(e.fx));
}

// A copy of a live system (and a copy of a system that never woke) draws from a generator of its
// own: the original's particles are the same with or without the copy.
TEST(ParticleSystem, ACopyDrawsFromItsOwnGenerator) {
    // The sleeping object is created in every run, so the runs differ only in whether a copy is
    // made. The live copy is made after three frames, when the original has already drawn random
    // numbers.
    auto run = [](bool copyLive, bool copyAsleep) {
        Effect e;
        e.fx.shape = ParticleShape::Sphere;
        e.fx.startSpeed = {1, 3};
        GameObject& asleep = e.world.CreateObject("Asleep");
        asleep.SetActive(false);
        e.Add(asleep);
        e.world.Tick(3);
        if (copyLive) e.world.Instantiate(e.object);
        if (copyAsleep) e.world.Instantiate(asleep).SetActive(true);
        e.world.Tick(10);
        return Positions(e.fx);
    };
    std::vector<Vector3> alone = run(false, false);
    // 3 + 10 frames at one particle each. If a copy shared the original's generator, its draws
    // would shift the later ones among these 13.
    ASSERT_EQ(alone.size(), 13u);
    EXPECT_EQ(run(true, false), alone);
    EXPECT_EQ(run(false, true), alone);
}

TEST(ParticleSystem, GravityModifierPullsParticlesDown) {
    Effect e;
    BurstOnly(e.fx, 1);
    e.fx.shape = ParticleShape::Point;
    e.fx.startSpeed = {0, 0};
    e.fx.gravityModifier = 2;
    e.world.Tick(6);  // emitted in the first frame, then 0.5 s of falling
    const Particle& p = e.fx.Particles()[0];
    // Five frames of falling at twice gravity: 2 * 9.81 * 0.5 s = 9.81 downwards.
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-4f);
    EXPECT_NEAR(p.velocity.x, 0, 1e-6f);
    // The exact fall is 0.5 * 19.62 * 0.5² = 2.45. Stepping the velocity before the position gives
    // 2.94, but moving by the old velocity first gives only 1.96 and would miss this bound.
    EXPECT_LT(p.position.y, -2);
}

TEST(ParticleSystem, SizeAndColourFollowTheirCurvesOverLife) {
    Effect e;
    BurstOnly(e.fx, 1);
    e.fx.startLifetime = {1, 1};
    e.fx.startSize = {2, 2};
    e.fx.startColor = {1, 0, 0, 1};
    e.fx.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    e.fx.colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    e.world.Tick();
    // At age 0 the curve is 1, so the size is the full start size.
    EXPECT_FLOAT_EQ(e.fx.Particles()[0].size, 2);
    e.world.Tick(5);  // half its life
    const Particle& p = e.fx.Particles()[0];
    // The curves scale the start values: at half life the size is 2 * 0.5 = 1, and red times white
    // at half alpha gives (1, 0, 0, 0.5).
    EXPECT_NEAR(p.size, 1, 1e-4f);
    EXPECT_NEAR(p.color.r, 1, 1e-6f);
    EXPECT_NEAR(p.color.g, 0, 1e-6f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
}

TEST(ParticleSystem, ShapesPlaceAndAimNewParticles) {
    struct ShapeCase {
        const char* what;
        ParticleShape shape;
        float radius;
        float angle;
        // Called for each of the 200 particles, since random placement needs many samples to test
        // a bound.
        std::function<void(const Particle&)> check;
    };
    const ShapeCase cases[] = {
        {"point", ParticleShape::Point, 3, 25,
         [](const Particle& p) {
             // The radius of 3 and the angle of 25 in this case must have no effect on a point.
             EXPECT_EQ(p.position, Vector3(0));
             EXPECT_NEAR(glm::length(p.velocity), 1, 1e-4f);
         }},
        {"sphere", ParticleShape::Sphere, 2, 25,
         [](const Particle& p) {
             EXPECT_LE(glm::length(p.position), 2 + 1e-4f);
             // The speed is 1, so the dot product is the cosine between the offset from the centre
             // and the direction of flight.
             EXPECT_GT(glm::dot(Math::Normalize(p.position), p.velocity), 0.999f);  // outwards
         }},
        {"cone from a point", ParticleShape::Cone, 0, 30,
         [](const Particle& p) {
             EXPECT_EQ(p.position, Vector3(0));
             // The angle is measured from the z axis to the side of the cone. At unit speed, z is
             // the cosine of the deviation and may not drop below cos 30°, about 0.866.
             EXPECT_GE(p.velocity.z, std::cos(30 * Math::kDegToRad) - 1e-4f);
         }},
        {"cone from a disc", ParticleShape::Cone, 1, 0,
         [](const Particle& p) {
             // The disc lies in the plane z = 0, and an angle of 0 sends every particle straight
             // along z.
             EXPECT_FLOAT_EQ(p.position.z, 0);
             EXPECT_LE(glm::length(p.position), 1 + 1e-4f);
             EXPECT_NEAR(p.velocity.z, 1, 1e-4f);
         }},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Effect e;
        BurstOnly(e.fx, 200);
        e.fx.shape = c.shape;
        e.fx.radius = c.radius;
        e.fx.angle = c.angle;
        e.fx.startSpeed = {1, 1};
        e.world.Tick();  // emitted at the end of the step: not moved yet
        ASSERT_EQ(e.fx.ParticleCount(), 200);
        for (const Particle& p : e.fx.Particles()) c.check(p);
    }
}

TEST(ParticleSystem, WorldSpaceParticlesStayBehindAMovingEmitterAndLocalOnesGoWithIt) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        Effect e;
        BurstOnly(e.fx, 1);
        e.fx.shape = ParticleShape::Point;
        e.fx.startSpeed = {0, 0};
        e.fx.simulationSpace = space;
        // Set before the first Tick, so the particle is born at x = 5 in both spaces.
        e.object.transform().SetPosition({5, 0, 0});
        e.world.Tick();
        e.object.transform().SetPosition({5, 0, 9});
        e.world.Tick();
        // Particle positions are stored in simulation space; this matrix brings both cases into
        // world space, where they can be compared. The emitter moved 9 along z after the birth, so
        // the world-space particle stays at 0 and the local one ends at 9.
        Vector3 world = Vector3(e.fx.SimulationToWorld() * Vector4(e.fx.Particles()[0].position, 1));
        float expectedZ = space == SimulationSpace::World ? 0 : 9;
        EXPECT_NEAR(world.x, 5, 1e-5f);
        EXPECT_NEAR(world.z, expectedZ, 1e-5f);
    }
}

// A looping system out of the main camera's sight emits nothing; seen again, it holds what it
// would have held had it been seen all along: the last lifetime's particles, of every age.
TEST(ParticleSystem, OutOfSightALoopingSystemWaitsAndCatchesUpWhenSeen) {
    auto run = [](bool lookAway) {
        // Held by pointer so the effect can leave the lambda without being moved: its members are
        // references into its own world.
        auto effect = std::make_unique<Effect>(0.05);
        Effect& e = *effect;
        GameObject& eye = e.world.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>();
        eye.transform().SetPosition({0, 0, -20});
        // From z = -20 the camera faces the effect at the origin; half a turn about y puts the
        // effect behind it.
        if (lookAway) eye.transform().SetEulerAngles({0, 180, 0});
        e.fx.startLifetime = {1, 1};
        e.fx.rateOverTime = 10;
        // 5 s in all, far longer than the 1 s lifetime, so the run that was seen has settled to a
        // steady mix of ages.
        e.world.Tick(100);
        if (lookAway) { EXPECT_EQ(e.fx.ParticleCount(), 0) << "out of sight"; }
        // Changes nothing in the run that was seen. In the other it brings the effect into view,
        // and the single Tick after it has to do all the catching up.
        eye.transform().SetEulerAngles({0, 0, 0});
        e.world.Tick();
        return effect;
    };
    auto seen = run(false);
    auto caughtUp = run(true);
    ASSERT_GT(seen->fx.ParticleCount(), 5);
    EXPECT_EQ(caughtUp->fx.ParticleCount(), seen->fx.ParticleCount());
    std::vector<float> seenAges, caughtUpAges;
    for (const Particle& p : seen->fx.Particles()) seenAges.push_back(p.age);
    for (const Particle& p : caughtUp->fx.Particles()) caughtUpAges.push_back(p.age);
    // Sorted because the order in the buffer may differ between the runs; only the set of ages has
    // to match.
    std::sort(seenAges.begin(), seenAges.end());
    std::sort(caughtUpAges.begin(), caughtUpAges.end());
    ASSERT_EQ(seenAges.size(), caughtUpAges.size());
    for (size_t i = 0; i < seenAges.size(); ++i) EXPECT_NEAR(caughtUpAges[i], seenAges[i], 1e-4f) << i;
}
