#pragma once
// A world with a tween manager and a fixed frame time of 0.1 s, so that frame k is at k tenths.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

namespace Engine::Testing {

class TweenWorld : public ::testing::Test, protected TestSupport::TestWorld {
protected:
    TweenWorld() : TestWorld({.frameTime = 0.1}) {}

    Transform& NewTransform(std::string name = "Target", const Vector3& position = Vector3(0)) {
        return CreateAt(std::move(name), position).transform();
    }

    Tweens& tweens = world.AddSystem<Tweens>();
};

}  // namespace Engine::Testing
