/*
 * Checks a line's point list, the range checks on its indices, the mapping from local to world
 * positions, and the blend of width and colour along its length. Each test gets a fresh world with
 * one object and its LineRenderer. No test ticks the world, so every setting has to show in the
 * next call that reads it.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

struct LineFixture : ::testing::Test {
    World world{TestSupport::QuietWorld({.frameTime = 0.1, .seed = 7})};
    GameObject& object = world.CreateObject("Trajectory");
    LineRenderer& line = object.AddComponent<LineRenderer>();
};

}  // namespace

TEST_F(LineFixture, PointCountGrowsWithOriginsAndShrinksFromTheEnd) {
    const Vector3 arc[] = {{0, 0, 0}, {0, 1, 2}, {0, 0, 4}};
    line.SetPositions(arc);
    // Growing from 3 points to 5 keeps the old ones and fills indices 3 and 4 with the origin.
    line.SetPositionCount(5);
    EXPECT_EQ(line.PositionCount(), 5);
    EXPECT_EQ(line.GetPosition(2), Vector3(0, 0, 4));
    EXPECT_EQ(line.GetPosition(4), Vector3(0));
    line.SetPositionCount(2);
    EXPECT_EQ(line.Positions(), (std::vector<Vector3>{{0, 0, 0}, {0, 1, 2}}));
    line.SetPosition(1, {7, 7, 7});
    EXPECT_EQ(line.GetPosition(1), Vector3(7));
    // A negative count is treated as zero and does not throw, unlike a negative index.
    line.SetPositionCount(-3);
    EXPECT_EQ(line.PositionCount(), 0);
}

TEST_F(LineFixture, IndicesOutsideTheLineThrow) {
    line.SetPositionCount(2);
    EXPECT_THROW(line.GetPosition(2), IndexError);
    EXPECT_THROW(line.SetPosition(-1, {}), IndexError);
    EXPECT_THROW(line.WorldPosition(5), IndexError);
}

TEST_F(LineFixture, WorldPositionsFollowTheObjectOnlyInLocalSpace) {
    object.transform().SetPosition({10, 0, 0});
    object.transform().SetEulerAngles({0, 90, 0});
    line.SetPositionCount(1);
    line.SetPosition(0, {0, 1, 2});
    // World space is the default, so the object's position and turn are ignored until the flag is
    // cleared.
    EXPECT_EQ(line.WorldPosition(0), Vector3(0, 1, 2));
    line.useWorldSpace = false;
    // A yaw of 90 degrees turns +Z into +X in left-handed axes, so the local (0, 1, 2) becomes (2,
    // 1, 0), and the object's position moves it to (12, 1, 0).
    Vector3 world = line.WorldPosition(0);
    EXPECT_NEAR(world.x, 12, 1e-5f);
    EXPECT_NEAR(world.y, 1, 1e-5f);
    EXPECT_NEAR(world.z, 0, 1e-5f);
}

TEST_F(LineFixture, WidthAndColourRunFromTheFirstPointToTheLast) {
    line.startWidth = 0.2f;
    line.endWidth = 0.0f;
    line.startColor = {1, 1, 1, 1};
    line.endColor = {1, 0, 0, 0};
    EXPECT_FLOAT_EQ(line.WidthAt(0), 0.2f);
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.1f);
    // Parameters past 1 are clamped to the end of the line; carrying the slope on to 2 would give
    // a width of -0.2.
    EXPECT_FLOAT_EQ(line.WidthAt(2), 0);
    EXPECT_EQ(line.ColorAt(0.5f), (Color{1, 0.5f, 0.5f, 0.5f}));
}
