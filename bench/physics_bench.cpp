// One physics step with 200 dynamic bodies and 50 trigger volumes, every body and trigger
// carrying a behaviour that hears its contact events. Three scenes:
//   Settled: the bodies rest in a grid on the ground, each inside a static trigger: every step
//            delivers a collision stay and a trigger stay per body (steady contacts).
//   Sweeping: the 50 triggers are kinematic and swept back and forth through the grid by hand,
//            so pairs enter and exit every step.
//   Rejoining: settled, and every step four bodies turn kinematic or back (each leaves the
//            simulation and joins again, as the game's hoop does with its ball).
// Counters per step: "allocs_per_step", the engine's heap allocations (global operator new);
// "bullet_allocs_per_step", Bullet's own (its aligned allocator); "events_per_step";
// "pairs", the broadphase's pairs after the last step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BulletAllocationCounter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace Engine;

class EventCounter : public Script<EventCounter> {
public:
    void OnTriggerEnter(Collider&) override { ++*events; }
    void OnTriggerStay(Collider&) override { ++*events; }
    void OnTriggerExit(Collider&) override { ++*events; }
    void OnCollisionEnter(const Collision&) override { ++*events; }
    void OnCollisionStay(const Collision&) override { ++*events; }
    void OnCollisionExit(const Collision&) override { ++*events; }
    long long* events = nullptr;
};

enum class Motion { Settled, Sweeping, Rejoining };

struct Scene {
    explicit Scene(Motion how) : motion(how) {
        WorldOptions options;
        options.clock = std::make_unique<FixedStepClock>(Time::kFixedDeltaTime);
        options.logToConsole = false;
        world = std::make_unique<World>(std::move(options));
        physics = &world->AddSystem<Physics>();

        GameObject& ground = world->CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({100, 1, 100});
        // 200 bodies in a 20 x 10 grid, 2 m apart, boxes and balls.
        for (int i = 0; i < 200; ++i) {
            GameObject& body = world->CreateObject("Body");
            body.transform().SetPosition({2.0f * (i % 20) - 19, 0.5f, 2.0f * (i / 20) - 9});
            if (i % 2)
                body.AddComponent<SphereCollider>();
            else
                body.AddComponent<BoxCollider>();
            bodies.push_back(&body.AddComponent<Rigidbody>());
            body.AddComponent<EventCounter>().events = &events;
        }
        // 50 triggers, each over four bodies of the grid (a row of 4 along x).
        for (int i = 0; i < 50; ++i) {
            GameObject& trigger = world->CreateObject("Trigger");
            trigger.transform().SetPosition({8.0f * (i % 5) - 16, 0.5f, 2.0f * (i / 5) - 9});
            auto& box = trigger.AddComponent<BoxCollider>();
            box.SetSize({7.5f, 1.5f, 1.5f});
            box.SetTrigger(true);
            trigger.AddComponent<EventCounter>().events = &events;
            if (motion == Motion::Sweeping) trigger.AddComponent<Rigidbody>().SetKinematic(true);
            triggers.push_back(&trigger.transform());
        }
        world->Tick(100);  // settle, and let every buffer reach its size
    }

    void Step() {
        ++phase;
        if (motion == Motion::Sweeping) {
            float dz = (phase / 25) % 2 ? -0.08f : 0.08f;  // 2 m one way over 25 steps, then back
            for (Transform* t : triggers) t->Translate({0, 0, dz});
        }
        if (motion == Motion::Rejoining) {
            for (int i = 0; i < 4; ++i) {
                Rigidbody& body = *bodies[(4 * phase + i) % bodies.size()];
                body.SetKinematic(!body.IsKinematic());
            }
        }
        physics->OnFixedStep(*world, Time::kFixedDeltaTime);
    }

    std::unique_ptr<World> world;
    Physics* physics = nullptr;
    std::vector<Transform*> triggers;
    std::vector<Rigidbody*> bodies;
    long long events = 0;
    Motion motion;
    int phase = 0;
};

void MeasureSteps(benchmark::State& state, Scene& scene) {
    for (int i = 0; i < 100; ++i) scene.Step();  // warm the sweep's pair buffers too
    long long allocations = BenchSupport::allocations.load();
    long long bulletAllocations = BenchSupport::bulletAllocations.load();
    long long events = scene.events;
    for (auto _ : state) scene.Step();
    double steps = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["allocs_per_step"] = static_cast<double>(BenchSupport::allocations.load() - allocations) / steps;
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(BenchSupport::bulletAllocations.load() - bulletAllocations) / steps;
    state.counters["events_per_step"] = static_cast<double>(scene.events - events) / steps;
    state.counters["pairs"] = scene.physics->BroadphasePairs();
}

void BM_PhysicsStepSettled(benchmark::State& state) {
    BenchSupport::CountBulletAllocations();
    Scene scene(Motion::Settled);
    MeasureSteps(state, scene);
}
BENCHMARK(BM_PhysicsStepSettled)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepSweeping(benchmark::State& state) {
    BenchSupport::CountBulletAllocations();
    Scene scene(Motion::Sweeping);
    MeasureSteps(state, scene);
}
BENCHMARK(BM_PhysicsStepSweeping)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepRejoining(benchmark::State& state) {
    BenchSupport::CountBulletAllocations();
    Scene scene(Motion::Rejoining);
    MeasureSteps(state, scene);
}
BENCHMARK(BM_PhysicsStepRejoining)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
