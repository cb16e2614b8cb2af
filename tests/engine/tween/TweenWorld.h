#pragma once
// A world with a tween manager and a fixed frame time of 0.1 s, so that frame k is at k tenths.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace Engine::Testing {

inline WorldOptions FixedFrames(double seconds) {
    WorldOptions options;
    options.clock = std::make_unique<FixedStepClock>(seconds);
    options.logToConsole = false;
    return options;
}

class TweenWorld : public ::testing::Test {
protected:
    Transform& NewTransform(std::string name = "Target", const Vector3& position = Vector3(0)) {
        Transform& transform = world.CreateObject(std::move(name)).transform();
        transform.SetLocalPosition(position);
        return transform;
    }
    // Ticks until `done` holds (at most `limit` frames); returns the frame it held in, or -1.
    template <class F>
    long long TickUntil(F done, int limit = 100) {
        for (int i = 0; i < limit; ++i) {
            world.Tick();
            if (done()) return world.time().FrameCount();
        }
        return -1;
    }

    World world{FixedFrames(0.1)};
    Tweens& tweens = world.AddSystem<Tweens>();
};

}  // namespace Engine::Testing
