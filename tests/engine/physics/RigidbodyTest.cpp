// Rigid bodies through the real Bullet world: gravity, forces, drag, constraints, kinematic and
// run-time bodies, write-back to transforms and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "PhysicsWorld.h"
#include "tests/support/TestWorld.h"

namespace Engine::Testing {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;

class RigidbodyTest : public PhysicsWorld {};

TEST_F(RigidbodyTest, AFallingBodyFollowsTheGravityLaw) {
    GameObject& ball = Ball("Ball", {1, 10, 2});
    Rigidbody& body = Body(ball);
    EXPECT_EQ(physics.Gravity(), Vector3(0, -9.81f, 0));

    const int steps = 50;  // one second
    world.Tick(steps);
    float t = steps * kStep;
    Vector3 position = ball.transform().Position();
    EXPECT_NEAR(body.Velocity().y, -9.81f * t, 1e-3f);
    // Bullet integrates velocity first, then position: y = y0 - g dt² n(n+1)/2, which stays within
    // g·dt·t/2 of the continuous law.
    EXPECT_NEAR(position.y, 10 - 9.81f * kStep * kStep * steps * (steps + 1) / 2, 1e-3f);
    EXPECT_NEAR(position.y, 10 - 0.5f * 9.81f * t * t, 9.81f * kStep * t / 2 + 1e-3f);
    EXPECT_FLOAT_EQ(position.x, 1);
    EXPECT_FLOAT_EQ(position.z, 2);
}

TEST_F(RigidbodyTest, GravityCanBeChangedAndSwitchedOffPerBody) {
    Rigidbody& falling = Body(Ball("Falling", {0, 10, 0}));
    Rigidbody& floating = Body(Ball("Floating", {5, 10, 0}));
    floating.SetUseGravity(false);
    physics.SetGravity({0, -2, 0});
    world.Tick(10);
    EXPECT_NEAR(falling.Velocity().y, -2 * 10 * kStep, 1e-4f);
    EXPECT_EQ(floating.Velocity(), Vector3(0));
    EXPECT_FLOAT_EQ(floating.transform().Position().y, 10);
}

TEST_F(RigidbodyTest, AVelocityChangeAddsToTheVelocityWhateverTheMass) {
    // The jump: falling at 3 units per second, a change of 8 up leaves 5 up.
    Rigidbody& body = Body(Ball("Player", {0, 5, 0}));
    body.SetMass(2.5f);
    body.SetVelocity({0, -3, 0});
    body.AddForce({0, 8, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(body.Velocity(), Vector3(0, 5, 0));
    world.Tick();
    EXPECT_NEAR(body.Velocity().y, 5 - 9.81f * kStep, 1e-4f);
    EXPECT_GT(body.transform().Position().y, 5);
}

TEST_F(RigidbodyTest, ForceModesScaleByMassAndTime) {
    struct Case {
        ForceMode mode;
        float atOnce;     // x velocity right after AddForce(10, 0, 0) on 2 kg
        float afterStep;  // and after the next step
    };
    const Case cases[] = {
        {ForceMode::Force, 0, 10.0f / 2 * kStep},
        {ForceMode::Acceleration, 0, 10 * kStep},
        {ForceMode::Impulse, 5, 5},
        {ForceMode::VelocityChange, 10, 10},
    };
    float x = 0;
    for (const Case& c : cases) {
        Rigidbody& body = Body(Ball("Ball", {x, 0, 0}));
        x += 10;  // clear of the others
        body.SetMass(2);
        body.SetUseGravity(false);
        body.AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(body.Velocity().x, c.atOnce, 1e-5f) << static_cast<int>(c.mode);
        world.Tick();
        EXPECT_NEAR(body.Velocity().x, c.afterStep, 1e-5f) << static_cast<int>(c.mode);
        world.Tick();  // a force acts for one step only
        EXPECT_NEAR(body.Velocity().x, c.afterStep, 1e-5f) << static_cast<int>(c.mode);
    }
}

TEST_F(RigidbodyTest, DragSlowsEveryStep) {
    Rigidbody& body = Body(Ball("Ball", {0, 0, 0}));
    body.SetUseGravity(false);
    body.SetDrag(1);
    body.SetAngularDrag(2);
    body.SetVelocity({10, 0, 0});
    body.SetAngularVelocity({0, 90, 0});
    world.Tick(5);
    EXPECT_NEAR(body.Velocity().x, 10 / std::pow(1 + kStep, 5.0f), 1e-4f);
    EXPECT_NEAR(body.AngularVelocity().y, 90 / std::pow(1 + 2 * kStep, 5.0f), 1e-3f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeWorldAxes) {
    Rigidbody& body = Body(Box("Box", {0, 0, 0}));
    body.SetUseGravity(false);
    body.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    body.SetVelocity({4, 1, 0});
    body.AddForce({5, 0, 3}, ForceMode::Impulse);
    body.SetAngularVelocity({30, 60, 90});
    EXPECT_EQ(body.Velocity(), Vector3(0, 1, 3));
    EXPECT_EQ(body.AngularVelocity(), Vector3(0));
    world.Tick(10);
    EXPECT_FLOAT_EQ(body.transform().Position().x, 0);
    EXPECT_GT(body.transform().Position().z, 0.5f);
    EXPECT_EQ(body.transform().Rotation(), Math::Identity());

    body.SetConstraints(RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(body.Velocity(), Vector3(0));
}

TEST_F(RigidbodyTest, ExplosionForcePushesAwayAndFallsOffWithDistance) {
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* what;
        Vector3 centre;
        float radius;
        float upwards;
        Vector3 velocity;  // of a unit box at the origin, after a velocity change of 10
    };
    const Case cases[] = {
        // the box's face is 2.5 from the centre: half strength at radius 5
        {"half way", {3, 0, 0}, 5, 0, {-5, 0, 0}},
        {"no radius", {3, 0, 0}, 0, 0, {-10, 0, 0}},
        {"out of reach", {3, 0, 0}, 2, 0, {0, 0, 0}},
        // lowered by 3, the push lifts; the distance is still from the centre itself
        {"upwards modifier", {3, 0, 0}, 5, 3, {-5 * s, 5 * s, 0}},
        {"inside the bounds", {0.25f, 0, 0}, 1, 0, {-10, 0, 0}},
    };
    for (const Case& c : cases) {
        Rigidbody& body = Body(Box("Piece", {0, 0, 0}));
        body.SetUseGravity(false);
        body.AddExplosionForce(10, c.centre, c.radius, c.upwards, ForceMode::VelocityChange);
        Vector3 v = body.Velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4f) << c.what;
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4f) << c.what;
        EXPECT_NEAR(v.z, c.velocity.z, 1e-4f) << c.what;
        world.Destroy(body.gameObject());
        world.Tick();
    }
}

TEST_F(RigidbodyTest, ExplosionAsAContinuousForceActsOverOneStep) {
    // A board piece of 0.5 m pushed from 1 m behind it and 1 m below, radius 1: the closest
    // face is 0.75 away, so a quarter of the strength 2 acts for one step on 1 kg.
    Rigidbody& piece = Body(Box("Piece", {0, 3, 0}, Vector3(0.5f)));
    piece.SetUseGravity(false);
    piece.AddExplosionForce(2, Vector3(0, 3, -1), 1, 1);
    EXPECT_EQ(piece.Velocity(), Vector3(0));
    world.Tick();
    float expected = 2 * 0.25f * kStep * std::sqrt(0.5f);
    EXPECT_NEAR(piece.Velocity().y, expected, 1e-5f);
    EXPECT_NEAR(piece.Velocity().z, expected, 1e-5f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndCarriesWhatRestsOnIt) {
    GameObject& platform = Box("Platform", {0, 0, 0}, {4, 1, 4});
    Rigidbody& lift = Body(platform);
    lift.SetKinematic(true);
    GameObject& crate = Box("Crate", {0, 1, 0});
    Body(crate);
    world.Tick(30);
    EXPECT_NEAR(crate.transform().Position().y, 1, 0.02f);

    for (int i = 0; i < 50; ++i) {
        platform.transform().Translate({0, 0.02f, 0});  // 1 m/s, by hand
        world.Tick();
    }
    EXPECT_NEAR(platform.transform().Position().y, 1, 1e-4f);  // physics does not move it
    EXPECT_NEAR(lift.Velocity().y, 1, 1e-3f);
    EXPECT_NEAR(crate.transform().Position().y, 2, 0.05f);
}

TEST_F(RigidbodyTest, ABodyAddedAtRunTimeToAnObjectWithCollidersFalls) {
    Ground();
    GameObject& ball = Ball("Ball", {0, 3, 0});
    world.Tick(10);
    EXPECT_FLOAT_EQ(ball.transform().Position().y, 3);  // static so far

    Body(ball);
    world.Tick(100);
    EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.02f);  // fell and rests on the ground
}

// A body without solid parts pairs with nothing in Bullet; its first part makes it touch.
TEST_F(RigidbodyTest, ABareBodyFallsAndLandsOnceItGetsASolidCollider) {
    Ground();
    GameObject& ball = world.CreateObject("Ball");
    ball.transform().SetPosition({0, 3, 0});
    Body(ball);
    world.Tick(5);
    EXPECT_LT(ball.transform().Position().y, 3);  // falls with nothing to collide with
    ball.AddComponent<SphereCollider>();
    world.Tick(100);
    EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, RemovingTheBodyLeavesItsCollidersStaticWhereTheyAre) {
    GameObject& ball = Ball("Ball", {0, 3, 0});
    Rigidbody& body = Body(ball);
    world.Tick(10);
    world.Destroy(body);
    world.Tick();
    float y = ball.transform().Position().y;
    world.Tick(10);
    EXPECT_FLOAT_EQ(ball.transform().Position().y, y);
    EXPECT_EQ(ColliderOf(ball).AttachedRigidbody(), nullptr);
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}));
    EXPECT_NEAR(physics.Raycast({0, 10, 0}, {0, -1, 0})->point.y, y + 0.5f, 1e-3f);
}

TEST_F(RigidbodyTest, AKinematicBodyMadeDynamicFalls) {
    Rigidbody& piece = Body(Box("Piece", {0, 5, 0}));
    piece.SetKinematic(true);
    world.Tick(10);
    EXPECT_FLOAT_EQ(piece.transform().Position().y, 5);
    piece.SetKinematic(false);
    world.Tick(10);
    EXPECT_NEAR(piece.Velocity().y, -9.81f * 10 * kStep, 1e-3f);
}

// Physics keeps the states of bodies and colliders that left for the next ones to join: each
// starts as new, with nothing of the one before it.
TEST_F(RigidbodyTest, BodiesAndCollidersJoiningAfterOthersLeftStartAfresh) {
    Ground();
    GameObject& crate = Box("Crate", {0, 3, 0});
    GameObject& lid = Box("Lid", {0, 3.8f, 0}, Vector3(0.6f), &crate.transform());
    Rigidbody& thrown = Body(crate);
    thrown.SetVelocity({4, 0, 0});
    world.Tick(40);  // lands and slides: it has touched, moved and been moved
    ASSERT_GT(thrown.Velocity().x, 0.1f);
    thrown.SetEnabled(false);  // its two parts turn static where they are
    ColliderOf(lid).SetEnabled(false);
    Vector3 crateAt = crate.transform().Position();

    GameObject& ball = Ball("Ball", {10, 4, 0});
    Rigidbody& dropped = Body(ball);
    GameObject& gate = Ball("Gate", {10, 2, 0}, 0.8f);
    ColliderOf(gate).SetTrigger(true);
    ContactLog& heard = Log(gate);
    EXPECT_EQ(dropped.Velocity(), Vector3(0));
    EXPECT_EQ(ColliderOf(ball).AttachedRigidbody(), &dropped);
    EXPECT_EQ(ColliderOf(crate).AttachedRigidbody(), nullptr);
    ASSERT_TRUE(physics.Raycast({10, 10, 0}, {0, -1, 0}));
    EXPECT_EQ(&physics.Raycast({10, 10, 0}, {0, -1, 0})->collider->gameObject(), &ball);

    world.Tick();
    EXPECT_FLOAT_EQ(ball.transform().Position().x, 10);  // straight down from its own place
    EXPECT_NEAR(dropped.Velocity().y, -9.81f * kStep, 1e-4f);
    world.Tick(60);
    EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.02f);  // through the gate onto the ground
    EXPECT_EQ(heard.Changes(), (std::vector<std::string>{"TriggerEnter", "TriggerExit"}));
    EXPECT_EQ(crate.transform().Position(), crateAt);  // the crate was left static, and stays

    // The ball's body carries the ball alone: as it leaves, nothing else moves or changes hands.
    dropped.SetEnabled(false);
    world.Tick(5);
    EXPECT_EQ(ColliderOf(ball).AttachedRigidbody(), nullptr);
    EXPECT_EQ(crate.transform().Position(), crateAt);
    EXPECT_EQ(ColliderOf(crate).AttachedRigidbody(), nullptr);
}

TEST_F(RigidbodyTest, ADynamicChildOfAParentMovedByHandMovesWithItAndKeepsFalling) {
    // The character: its track follower moves the parent every frame, physics moves the body.
    GameObject& runner = world.CreateObject("Runner");
    GameObject& hips = Ball("Hips", {0, 10, 0}, 0.5f, &runner.transform());
    Rigidbody& body = Body(hips);
    for (int i = 0; i < 25; ++i) {
        runner.transform().Translate({0.1f, 0, 0});
        world.Tick();
    }
    Vector3 position = hips.transform().Position();
    EXPECT_NEAR(position.x, 2.5f, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 0, 1e-6f);  // moving by hand gives no velocity
    EXPECT_NEAR(body.Velocity().y, -9.81f * 25 * kStep, 1e-3f);
    EXPECT_NEAR(position.y, 10 - 9.81f * kStep * kStep * 25 * 26 / 2, 1e-3f);
}

TEST_F(RigidbodyTest, ABodysChildCollidersArePartsOfItsShape) {
    Ground();
    GameObject& chair = world.CreateObject("Chair");
    chair.transform().SetPosition({0, 4, 0});
    Box("Seat", {0, 4, 0}, {1, 0.2f, 1}, &chair.transform());
    Box("Leg", {0, 3.5f, 0}, {0.2f, 1, 0.2f}, &chair.transform());  // reaches 1 m below the origin
    Rigidbody& body = Body(chair);
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    world.Tick(150);
    EXPECT_NEAR(chair.transform().Position().y, 1, 0.02f);
}

// A kinematic body that rests is not synced again until it or one of its parts moves; then it
// is where its transform says, with the velocity of the move.
TEST_F(RigidbodyTest, ARestingKinematicBodyIsFoundWhereItAndItsPartsAreMovedNext) {
    GameObject& table = world.CreateObject("Table");
    Box("Left", {-1, 0, 0}, Vector3(1), &table.transform());
    GameObject& right = Box("Right", {1, 0, 0}, Vector3(1), &table.transform());
    Rigidbody& body = Body(table);
    body.SetKinematic(true);
    auto topAt = [&](float x) {
        std::optional<RaycastHit> hit = physics.Raycast({x, 10, 0}, {0, -1, 0});
        return hit ? hit->point.y : -100.0f;
    };
    world.Tick(20);
    EXPECT_NEAR(topAt(1), 0.5f, 1e-4f);

    right.transform().Translate({0, 2, 0});  // a part moves on the resting body
    world.Tick();
    EXPECT_NEAR(topAt(1), 2.5f, 1e-4f);
    EXPECT_NEAR(topAt(-1), 0.5f, 1e-4f);

    world.Tick(20);
    table.transform().Translate({0, 0.1f, 0});  // the body moves after resting
    world.Tick();
    EXPECT_NEAR(topAt(-1), 0.6f, 1e-4f);
    EXPECT_NEAR(topAt(1), 2.6f, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, 0.1f / kStep, 1e-2f);
    world.Tick();
    EXPECT_NEAR(body.Velocity().y, 0, 1e-4f);  // at rest again
    EXPECT_NEAR(topAt(-1), 0.6f, 1e-4f);

    // A body without parts has only its own transform to watch.
    GameObject& carrier = world.CreateObject("Carrier");
    Rigidbody& bare = Body(carrier);
    bare.SetKinematic(true);
    world.Tick(20);
    carrier.transform().Translate({0.2f, 0, 0});
    world.Tick();
    EXPECT_NEAR(bare.Velocity().x, 0.2f / kStep, 1e-2f);
}

// Drops a small pile of boxes and spheres and records every pose, step by step.
std::vector<float> Trajectories() {
    World world{TestSupport::QuietWorld({.frameTime = Time::kFixedDeltaTime})};
    world.AddSystem<Physics>();
    GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    std::vector<Transform*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject& object = world.CreateObject("Body");
        object.transform().SetPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
        object.transform().SetEulerAngles({7.0f * i, 13.0f * i, 3.0f * i});
        if (i % 2)
            object.AddComponent<SphereCollider>();
        else
            object.AddComponent<BoxCollider>();
        object.AddComponent<Rigidbody>().SetVelocity({0.1f * i, 0, -0.05f * i});
        bodies.push_back(&object.transform());
    }
    std::vector<float> poses;
    for (int step = 0; step < 200; ++step) {
        world.Tick();
        for (Transform* t : bodies) {
            Vector3 p = t->Position();
            Quaternion q = t->Rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
    }
    return poses;
}

TEST(RigidbodyDeterminism, TheSameInputsGiveTheSameTrajectory) {
    std::vector<float> first = Trajectories();
    std::vector<float> second = Trajectories();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "at value " << i;
}

}  // namespace
}  // namespace Engine::Testing
