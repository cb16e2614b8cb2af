// Ray casts: what they report, and what layer masks and the trigger switch let through.
#include <gtest/gtest.h>

#include "PhysicsWorld.h"

namespace Engine::Testing {
namespace {

// No test here ticks the world, so a cast has to see colliders, layers and trigger flags as they
// were last set, without waiting for a physics step.
class RaycastTest : public PhysicsWorld {};

TEST_F(RaycastTest, AHitReportsPointNormalDistanceAndCollider) {
    GameObject& ground = Ground();
    // The direction has length 2, yet the expected distance is 5: distances are in world units,
    // not in multiples of the direction.
    auto hit = physics.Raycast({1, 5, 2}, {0, -2, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 1, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0, 1e-4f);
    EXPECT_NEAR(hit->point.z, 2, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
    EXPECT_NEAR(hit->distance, 5, 1e-3f);
    EXPECT_EQ(hit->collider, &ColliderOf(ground));

    auto slanted = physics.Raycast({-3, 4, 0}, {3, -4, 0});  // 5 m to the ground's top
    ASSERT_TRUE(slanted);
    EXPECT_NEAR(slanted->distance, 5, 1e-3f);

    EXPECT_FALSE(physics.Raycast({1, 5, 2}, {0, -1, 0}, 4.9f));  // too short
    EXPECT_FALSE(physics.Raycast({1, 5, 2}, {0, 1, 0}));         // away from it
    EXPECT_FALSE(physics.Raycast({1, 5, 2}, {0, 0, 0}));         // no direction
}

TEST_F(RaycastTest, LayerMasksAndTheTriggerSwitchChooseWhatIsHit) {
    GameObject& near = Box("Near", {0, 0, 3});
    near.SetLayer(8);
    GameObject& zone = Box("Zone", {0, 0, 6});
    ColliderOf(zone).SetTrigger(true);
    GameObject& far = Box("Far", {0, 0, 9});
    far.SetLayer(31);
    const Vector3 origin(0), forward(0, 0, 1);

    EXPECT_EQ(physics.Raycast(origin, forward)->collider, &ColliderOf(near));
    // Clears bit 8 alone, the layer of Near, so the ray passes it and meets Zone, a trigger. With
    // the last argument false it passes that too and reaches Far.
    uint32_t notEight = Physics::kAllLayers & ~(1u << 8);
    EXPECT_EQ(physics.Raycast(origin, forward, 100, notEight)->collider, &ColliderOf(zone));
    EXPECT_EQ(physics.Raycast(origin, forward, 100, notEight, false)->collider, &ColliderOf(far));
    // Layer 31 is the top bit of the mask; the unsigned 1u keeps the shift clear of a sign bit.
    EXPECT_EQ(physics.Raycast(origin, forward, 100, 1u << 31)->collider, &ColliderOf(far));
    EXPECT_FALSE(physics.Raycast(origin, forward, 100, 0));
}

TEST_F(RaycastTest, APartOfABodyIsReportedAsItself) {
    GameObject& cart = world.CreateObject("Cart");
    Body(cart).SetKinematic(true);
    Box("Front", {0, 0, 2}, Vector3(1), &cart.transform());
    GameObject& back = Box("Back", {0, 0, -2}, Vector3(1), &cart.transform());
    back.SetLayer(3);
    auto hit = physics.Raycast({0, 0, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &ColliderOf(back));
    // Back is centred at z = -2 with a half size of 0.5, so its near face is at -2.5 and 10 - 2.5
    // = 7.5 from the origin of the ray. Front's near face is at 1.5, which gives the 11.5 below.
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
    EXPECT_EQ(ColliderOf(back).AttachedRigidbody(), cart.GetComponent<Rigidbody>());
    // Masking out the back's layer finds the front part of the same body.
    hit = physics.Raycast({0, 0, -10}, {0, 0, 1}, 100, ~(1u << 3));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 11.5f, 1e-3f);
}

}  // namespace
}  // namespace Engine::Testing
