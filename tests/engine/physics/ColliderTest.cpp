// Collider shapes and their place in the world: sizes, centres and scales, static colliders
// moved by hand, meshes, and colliders changing bodies.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace Engine::Testing {
namespace {

// Adds nothing to PhysicsWorld and serves to give these tests a suite name of their own.
class ColliderTest : public PhysicsWorld {};

// Drops each shape from y = 3 onto ground whose top is at y = 0 and compares where the object's
// origin comes to rest.
TEST_F(ColliderTest, ShapesRestOnTheGroundAtTheirSizeCentreAndScale) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> make;
        Vector3 scale;
        // Half the scaled height minus the scaled centre offset. A unit box centred at y = 1 has
        // its underside 0.5 above the origin, so the origin rests at -0.5. A box of height 2
        // scaled by 0.5 rests at 0.5. A sphere scaled {1, 1, 3} stays round and takes the largest
        // axis: 0.5 * 3 = 1.5.
        float restingY;  // of the object's origin
    };
    const Case cases[] = {
        {"unit box", [](GameObject& o) { o.AddComponent<BoxCollider>(); }, Vector3(1), 0.5f},
        {"box with a centre",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>().SetCenter({0, 1, 0});
         },
         Vector3(1), -0.5f},
        {"tall box squashed",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>().SetSize({1, 2, 1});
         },
         {1, 0.5f, 1},
         0.5f},
        {"sphere scaled", [](GameObject& o) { o.AddComponent<SphereCollider>(); }, Vector3(2), 1},
        {"sphere, largest axis", [](GameObject& o) { o.AddComponent<SphereCollider>(); }, {1, 1, 3}, 1.5f},
        {"upright capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(); }, Vector3(1), 1},
        {"capsule along x", [](GameObject& o) { o.AddComponent<CapsuleCollider>().SetDirection(0); }, Vector3(1), 0.5f},
    };
    Ground();
    for (const Case& c : cases) {
        GameObject& object = world.CreateObject(c.what);
        object.transform().SetPosition({0, 3, 0});
        object.transform().SetLocalScale(c.scale);
        c.make(object);
        // Keeps each shape in the pose it was made in; an upright capsule balancing on its round
        // end could otherwise tip over and rest lower.
        Body(object).SetConstraints(RigidbodyConstraints::FreezeRotation);
        world.Tick(120);
        EXPECT_NEAR(object.transform().Position().y, c.restingY, 0.02f) << c.what;
        world.Destroy(object);
        // Lets the destruction take effect before the next case drops its object at the same spot.
        world.Tick();
    }
}

TEST_F(ColliderTest, StaticCollidersFollowTheirTransformsWhenMovedByHand) {
    GameObject& ground = Ground();
    GameObject& ball = Ball("Ball", {0, 0.5f, 0});
    Body(ball);
    world.Tick(20);
    EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.02f);

    // Only the transform is changed. The ball has to lose its support, and the ray at z = 100 has
    // to find the ground with its top still at y = 0.
    ground.transform().SetPosition({0, -0.5f, 100});  // pulled away from under the ball
    world.Tick(40);
    EXPECT_LT(ball.transform().Position().y, -0.5f);
    auto hit = physics.Raycast({0, 5, 100}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &ColliderOf(ground));
    EXPECT_NEAR(hit->point.y, 0, 1e-4f);
}

// A resting static collider sleeps in Bullet and is boxed only when it moves: one that rests,
// moves, rests past a second and moves again is found at each new place, and at no old one.
TEST_F(ColliderTest, AStaticColliderIsFoundWhereverItMovesAfterResting) {
    GameObject& post = Box("Post", {0, 0, 0});
    // Each z is 100 beyond the last, starting from 0, so z - 100 is the place the post has just
    // left.
    for (float z : {100.0f, 200.0f, 300.0f}) {
        world.Tick(70);  // longer than a static collider stays awake after a move
        post.transform().SetPosition({0, 0, z});
        // Gives the world a step to take over the new transform before the rays are cast.
        world.Tick();
        auto hit = physics.Raycast({0, 10, z}, {0, -1, 0});
        ASSERT_TRUE(hit) << "at z " << z;
        EXPECT_EQ(hit->collider, &ColliderOf(post));
        EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
        EXPECT_FALSE(physics.Raycast({0, 10, z - 100}, {0, -1, 0})) << "left behind at z " << z - 100;
    }
}

TEST_F(ColliderTest, AStaticCollidersShapeFollowsItsScale) {
    GameObject& post = Box("Post", {0, 0, 0});
    // Steps the post once at its first size, so the new scale has to reach a collider that has
    // already been simulated.
    world.Tick();
    post.transform().SetLocalScale({1, 4, 1});
    world.Tick();
    auto hit = physics.Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    // Half of 1 * 4 is 2, so the top is at 2 and the lower bound at -2, while x keeps its half
    // size of 0.5.
    EXPECT_NEAR(hit->point.y, 2, 1e-4f);
    Bounds bounds = ColliderOf(post).WorldBounds();
    EXPECT_NEAR(bounds.min.y, -2, 1e-4f);
    EXPECT_NEAR(bounds.max.x, 0.5f, 1e-4f);
}

TEST_F(ColliderTest, AMeshColliderIsSolidGround) {
    GameObject& floor = world.CreateObject("Floor");
    floor.SetTag("Track");
    // Two triangles sharing the diagonal from (-5, -5) to (5, 5) in x and z. The ball comes down
    // at x = z = 1, right on that seam, and must not slip through.
    floor.AddComponent<MeshCollider>().SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    GameObject& ball = Ball("Ball", {1, 3, 1});
    Body(ball);
    world.Tick(100);
    EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.02f);
}

// The runner: a capsule that physics only lifts and drops, carried forward by hand a little every
// step, arriving low at the start of a road (a mesh: a surface without sides). Coming in with its
// centre above the surface it must be lifted onto the road; with its centre below it falls on.
TEST_F(ColliderTest, ABodyCarriedEdgeOnIntoAMeshLeavesItAlongTheAxesItMayMoveOn) {
    struct Case {
        const char* arrival;
        // The capsule is 1.6 m high, so its feet are 0.8 m below its centre: 0.35 puts them at
        // -0.45, and 0.1 at -0.7.
        float centre;  // the capsule's centre above the road's surface when it reaches the edge
        bool carried;
    };
    const Case cases[] = {
        {"feet 0.45 m below the surface", 0.35f, true},
        {"feet 0.7 m below the surface", 0.1f, true},
        {"centre 0.3 m below the surface", -0.3f, false},
    };
    GameObject& road = world.CreateObject("Road");
    road.SetTag("Track");
    road.AddComponent<MeshCollider>().SetMesh({{-1.5f, 0, 0}, {1.5f, 0, 0}, {1.5f, 0, 20}, {-1.5f, 0, 20}},
                                              {0, 1, 2, 0, 2, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrival);
        // With a radius of 0.35 the front of the capsule is at z = -0.15, just short of the road's
        // edge at z = 0.
        GameObject& runner = CreateAt("Runner", {0, c.centre, -0.5f});
        auto& capsule = runner.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.35f);
        capsule.SetHeight(1.6f);
        Rigidbody& body = Body(runner);
        // Leaves y as the one axis physics may move the body on. Pushing it back out of the edge
        // along z is not possible, so the contact has to be resolved upward or let go.
        body.SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX |
                            RigidbodyConstraints::FreezePositionZ);
        body.SetVelocity({0, -3, 0});
        // 60 steps of 0.12 m carry it 7.2 m, from z = -0.5 to 6.7, well inside the 20 m road, so a
        // runner that ends low did not run off the far end.
        for (int step = 0; step < 60; ++step) {
            runner.transform().SetPosition(runner.transform().Position() + Vector3(0, 0, 0.12f));
            world.Tick();
        }
        // Standing on the road puts the centre at half the height, 1.6 / 2 = 0.8. One that missed
        // it keeps falling for the remaining steps.
        if (c.carried)
            EXPECT_NEAR(runner.transform().Position().y, 0.8f, 0.05f) << "standing on the road";
        else
            EXPECT_LT(runner.transform().Position().y, -3) << "under the road, falling";
        world.Destroy(runner);
        // Removes this runner before the next case starts another at the same edge.
        world.Tick();
    }
}

TEST_F(ColliderTest, BadMeshesAreRefused) {
    auto& mesh = world.CreateObject("Floor").AddComponent<MeshCollider>();
    // Index 3 is out of range for three vertices, and the two indices in the next call do not make
    // up a triangle.
    EXPECT_THROW(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}), InvalidOperationError);
    EXPECT_THROW(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}), InvalidOperationError);
    EXPECT_TRUE(mesh.Triangles().empty());  // kept what it had
}

TEST_F(ColliderTest, ASolidMeshCannotMoveWithADynamicBody) {
    GameObject& object = world.CreateObject("Rock");
    object.AddComponent<MeshCollider>().SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    // The body arrives after the mesh, so the conflict has to be noticed when the collider's body
    // changes, not just in SetMesh.
    Body(object);
    EXPECT_TRUE(world.log().Contains("cannot move with the dynamic Rigidbody on 'Rock'", LogLevel::Error));
    // The ray passes through the triangle's area, since 0.2 + 0.2 is less than 1. A miss means the
    // refused mesh is not in the simulation at all.
    EXPECT_FALSE(physics.Raycast({0.2f, 5, 0.2f}, {0, -1, 0}));
}

TEST_F(ColliderTest, CapsuleDirectionIsChecked) {
    auto& capsule = world.CreateObject("Capsule").AddComponent<CapsuleCollider>();
    EXPECT_THROW(capsule.SetDirection(3), InvalidOperationError);
    // A refused value leaves the earlier direction in place, here the upright default.
    EXPECT_EQ(capsule.Direction(), 1);
}

TEST_F(ColliderTest, ACollidersBodyIsTheNearestOneAboveAndChangesWithItsParents) {
    GameObject& cart = Box("Cart", {0, 5, 0});
    Rigidbody& body = Body(cart);
    // Without gravity the velocity set below is the sole cause of movement, so the distance can be
    // computed exactly.
    body.SetUseGravity(false);
    GameObject& crate = Box("Crate", {3, 5, 0});
    world.Tick();
    EXPECT_EQ(ColliderOf(crate).AttachedRigidbody(), nullptr);

    crate.transform().SetParent(&cart.transform());
    body.SetVelocity({0, -1, 0});
    world.Tick(10);
    EXPECT_EQ(ColliderOf(crate).AttachedRigidbody(), &body);
    // Ten steps of 0.02 s at 1 m/s lower the cart by 0.2, and the crate goes with it from 5 to 4.8
    // without a body of its own.
    EXPECT_NEAR(crate.transform().Position().y, 5 - 10 * Time::kFixedDeltaTime, 1e-3f);  // rides along

    crate.transform().SetParent(nullptr);
    world.Tick();
    EXPECT_EQ(ColliderOf(crate).AttachedRigidbody(), nullptr);
}

TEST_F(ColliderTest, ADisabledColliderIsOutOfTheWorld) {
    GameObject& wall = Box("Wall", {0, 0, 5});
    // No tick comes between these changes and the rays: creating, disabling and activating a
    // collider must show in queries at once.
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
    ColliderOf(wall).SetEnabled(false);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
    Bounds bounds = ColliderOf(wall).WorldBounds();
    // A disabled collider has no extent, so its bounds collapse to a single point.
    EXPECT_EQ(bounds.min, bounds.max);
    wall.SetActive(false);
    // Enabling the collider is not enough while its object is inactive; it comes back when both
    // are on.
    ColliderOf(wall).SetEnabled(true);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
    wall.SetActive(true);
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(ColliderTest, AnInstantiatedCopyHasItsOwnSimulation) {
    GameObject& original = Ball("Ball", {0, 5, 0});
    Rigidbody& body = Body(original);
    body.SetUseGravity(false);
    world.Tick();
    GameObject& copy = world.Instantiate(original);
    // Moved clear of the first ball, so the two do not overlap and the ray at x = 10 can meet
    // nothing but the copy.
    copy.transform().SetPosition({10, 5, 0});
    copy.GetComponent<Rigidbody>()->SetVelocity({0, 1, 0});
    // The copy has to keep moving after its source is gone: 5 steps of 0.02 s at 1 m/s take it
    // from 5 to 5.1.
    world.Destroy(original);
    world.Tick(5);
    EXPECT_NEAR(copy.transform().Position().y, 5 + 5 * Time::kFixedDeltaTime, 1e-4f);
    EXPECT_TRUE(physics.Raycast({10, 10, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace Engine::Testing
