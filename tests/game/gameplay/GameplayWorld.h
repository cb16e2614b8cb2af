#pragma once
// Small worlds for the gameplay components: real physics (Bullet), tweens, particles and scripted
// input, with a frame time of exactly one physics step so that every Tick is one step. Objects
// are built in code; fields are set by their scene-data names, as a level file sets them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Signal.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/AnimationSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestWorld.h"

namespace GameplayTest {

using namespace Engine;

using TestSupport::Set;

// The frames in which a signal was raised.
struct Raises {
    explicit Raises(World& world, SignalOf<>& signal) : world(world) {
        signal.AddListener([this] { frames.push_back(this->world.time().FrameCount()); });
    }
    int Count() const { return static_cast<int>(frames.size()); }
    World& world;
    std::vector<long long> frames;
};

class GameplayWorld : public ::testing::Test, protected TestSupport::TestWorld {
protected:
    GameplayWorld() : TestWorld({.frameTime = Time::kFixedDeltaTime}) {}

    // A collider object; static unless given a body.
    GameObject& Box(std::string name, const Vector3& position, const Vector3& size, std::string tag = "Untagged",
                    bool trigger = false, Transform* parent = nullptr) {
        GameObject& object = CreateAt(std::move(name), position, parent);
        object.SetTag(std::move(tag));
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return object;
    }
    // A kinematic body with a solid box, moved by hand: the character, or anything else passing.
    GameObject& Mover(std::string name, std::string tag, const Vector3& position, const Vector3& size = Vector3(1)) {
        GameObject& object = Box(std::move(name), position, size, std::move(tag));
        object.AddComponent<Rigidbody>().SetKinematic(true);
        return object;
    }
    // Puts `object` at `position` and runs one frame (one physics step).
    void MoveTo(GameObject& object, const Vector3& position) {
        object.transform().SetPosition(position);
        world.Tick();
    }
    Input& ScriptInput(ScriptedInput script) {
        return world.AddSystem<Input>(std::make_unique<ScriptedInput>(std::move(script)));
    }
    // Ends the scene while the test's journals still exist (the exits of its contacts reach
    // them), and fails on errors that the engine caught at a callback boundary.
    void TearDown() override {
        world.UnloadScene();
        world.Tick();
        for (const LogLine& line : world.log().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    template <class T>
    T& NewAsset() {
        return world.CreateAsset<T>("");
    }

    Physics& physics = world.AddSystem<Physics>();
    Tweens& tweens = world.AddSystem<Tweens>();
    AnimationSystem& animation = world.AddSystem<AnimationSystem>();
};

}  // namespace GameplayTest
