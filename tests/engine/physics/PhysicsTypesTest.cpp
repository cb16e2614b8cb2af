// Scene data reaches the physics components: their fields and enums load by name.
#include "engine/physics/RegisterPhysicsTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PhysicsWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine::Testing {
namespace {

// Writes a small scene as JSON, loads it through a SceneLoader with the scene and physics types
// registered, and checks the components that come out. Good scenes are checked by reading fields
// back and by simulating, bad ones by the text of the exception. The registry is filled in the
// constructor, so a test can create its loader straight away.
class PhysicsTypesTest : public PhysicsWorld {
protected:
    PhysicsTypesTest() {
        RegisterSceneTypes(registry);
        RegisterPhysicsTypes(registry);
        // Each test has a folder named after it, so tests running at the same time do not
        // overwrite each other's scene. It is emptied first, so nothing from an earlier run is
        // loaded.
        folder = std::filesystem::path(DD_BINARY_DIR) / "physics-types-test" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    std::filesystem::path Write(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller opens the path. A second call replaces the first scene.
        std::ofstream(folder / "scene.json") << text;
        return folder / "scene.json";
    }

    TypeRegistry registry;
    std::filesystem::path folder;
};

TEST_F(PhysicsTypesTest, BodiesAndCollidersLoadWithTheirFields) {
    SceneLoader loader(world, registry);
    loader.LoadScene(Write(R"({"objects": [
        {"name": "Ground", "tag": "Track", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Floor", "transform": {"position": [30, 0, 0]},
         "components": [{"type": "MeshCollider", "vertices": [[-1, 0, -1], [1, 0, -1], [0, 0, 1]],
                         "triangles": [0, 1, 2]}]},
        {"name": "Player", "layer": 9, "transform": {"position": [0, 3, 0]},
         "components": [{"type": "CapsuleCollider", "radius": 0.25, "height": 1, "direction": 1},
                        {"type": "Rigidbody", "mass": 3, "drag": 0.5, "constraints": "FreezeRotation"}]},
        {"name": "Goal", "transform": {"position": [0, 1, 0]},
         "components": [{"type": "SphereCollider", "radius": 0.75, "isTrigger": true, "center": [0, 1, 0]}]}
    ]})"));
    auto* body = world.FindObjectOfType<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 3);
    EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeRotation);
    auto* goal = world.FindObjectOfType<SphereCollider>();
    EXPECT_TRUE(goal->IsTrigger());
    // The centre is added to the object's position, which puts the sphere around y = 2, right in
    // the player's path. Loaded as a solid collider, it would hold the capsule up and the resting
    // height below would fail.
    EXPECT_EQ(goal->Center(), Vector3(0, 1, 0));

    world.Tick(100);
    // A height of 1 puts the capsule's origin 0.5 above the ground's top, which is at -0.5 + 0.5 =
    // 0. The frozen rotation keeps it upright.
    EXPECT_NEAR(body->transform().Position().y, 0.5f, 0.02f);  // the capsule stands on the ground
    // The ray starts 1 above the floor and meets the triangle inside its edges, so the distance
    // shows that both vertices and indices were loaded.
    EXPECT_NEAR(physics.Raycast({30, 1, 0}, {0, -1, 0})->distance, 1, 1e-3f);
}

TEST_F(PhysicsTypesTest, ConstraintsCombineFromAListOfNames) {
    SceneLoader loader(world, registry);
    loader.LoadScene(Write(R"({"objects": [{"name": "Runner",
        "components": [{"type": "Rigidbody",
                        "constraints": ["FreezeRotation", "FreezePositionX", "FreezePositionZ"]}]}]})"));
    auto* body = world.FindObjectOfType<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX |
                                       RigidbodyConstraints::FreezePositionZ);
    // Frozen axes are cleared as the velocity is set; no tick is needed to see it.
    body->SetVelocity({3, 4, 5});
    EXPECT_EQ(body->Velocity(), Vector3(0, 4, 0));  // the frozen axes hold
    try {
        loader.LoadScene(Write(R"({"objects": [{"name": "Runner",
            "components": [{"type": "Rigidbody", "constraints": ["FreezeRotation", "FreezePositionQ"]}]}]})"));
        ADD_FAILURE() << "loaded an unknown constraint in a list";
    } catch (const std::exception& error) {
        // The error gives the path to the bad entry, counted from 0, so the second name in the
        // list is /constraints/1.
        EXPECT_NE(std::string(error.what()).find("/constraints/1"), std::string::npos) << error.what();
    }
}

TEST_F(PhysicsTypesTest, AnUnknownConstraintNameFailsTheLoadNamingTheKnownOnes) {
    SceneLoader loader(world, registry);
    try {
        loader.LoadScene(Write(R"({"objects": [{"name": "Player",
            "components": [{"type": "Rigidbody", "constraints": "FreezeRotationXY"}]}]})"));
        // Reached only if the load did not throw. Without it the test would pass on a loader that
        // accepts the name.
        ADD_FAILURE() << "loaded an unknown constraint";
    } catch (const std::exception& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("FreezeRotationXY"), std::string::npos) << message;
        EXPECT_NE(message.find("FreezeRotationX"), std::string::npos) << message;
    }
}

TEST_F(PhysicsTypesTest, CollidersAndBodiesOfferTheirHandlers) {
    // Handlers are looked up by name on each concrete type, so every collider type is checked,
    // even for handlers they have in common.
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"}) {
        const ComponentType* type = registry.FindComponent(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_NE(type->FindHandler("SetTrigger"), nullptr) << name;
        EXPECT_NE(type->FindHandler("SetEnabled"), nullptr) << name;
    }
    const ComponentType* rigidbody = registry.FindComponent("Rigidbody");
    ASSERT_NE(rigidbody, nullptr);
    EXPECT_NE(rigidbody->FindHandler("SetKinematic"), nullptr);
    EXPECT_NE(rigidbody->FindHandler("SetUseGravity"), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
