#pragma once
// The world that tests build on: headless, reproducible and quiet. Its clock gives a fixed frame
// time (1/60 s unless named), its random source a fixed seed, and its log stays off the console
// (the lines are still kept for tests to read). Fixtures that need systems or builders derive
// from TestWorld and add them:
//
//     Engine::World world{TestSupport::QuietWorld({.frameTime = 0.1, .seed = 7})};
//
//     class TweenWorld : public ::testing::Test, protected TestSupport::TestWorld {
//         TweenWorld() : TestWorld({.frameTime = 0.1}) {}
//         Engine::Tweens& tweens = world.AddSystem<Engine::Tweens>();
//     };
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace TestSupport {

struct Quiet {
    double frameTime = 1.0 / 60.0;
    uint32_t seed = 1;
};

inline Engine::WorldOptions QuietWorld(Quiet quiet = {}) {
    return {
        .clock = std::make_unique<Engine::FixedStepClock>(quiet.frameTime), .seed = quiet.seed, .logToConsole = false};
}

class TestWorld {
public:
    explicit TestWorld(Quiet quiet = {}) : world(QuietWorld(quiet)) {}

    // A live object at the world position `position`, under `parent` when one is given.
    Engine::GameObject& CreateAt(std::string name, const Engine::Vector3& position = Engine::Vector3(0),
                                 Engine::Transform* parent = nullptr) {
        Engine::GameObject& object = world.CreateObject(std::move(name), parent);
        object.transform().SetPosition(position);
        return object;
    }
    // Ticks until `done` holds, at most `limit` frames; the frame it held in, or -1.
    template <class F>
    long long TickUntil(F done, int limit = 100) {
        for (int i = 0; i < limit; ++i) {
            world.Tick();
            if (done()) return world.time().FrameCount();
        }
        return -1;
    }

    Engine::World world;
};

}  // namespace TestSupport
