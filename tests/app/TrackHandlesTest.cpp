// The editor's view maths without a window: which handle a ray picks, where a drag lands, where
// the orbit camera stands.
#include <gtest/gtest.h>

#include "app/editor/OrbitCamera.h"
#include "app/editor/TrackHandles.h"

namespace {

using Engine::Vector3;

// Feeds hand-made rays and movements to TrackHandles and OrbitCamera and compares the results with
// values worked out by hand. From builds a ray from two points, so a case can name a spot to aim
// at; its direction has length one, and the two points must differ.
Ray From(Vector3 origin, Vector3 towards) { return {origin, Engine::Math::Normalize(towards - origin)}; }

}  // namespace

TEST(TrackHandles, ARayPicksTheHandleItPassesNearestToTheCentreOf) {
    // Point 0 an anchor (radius 0.7), point 1 a control (radius 0.45), point 3 an anchor far off.
    const std::vector<Vector3> handles = {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {10, 0, 0}};
    struct Case {
        const char* name;
        Ray ray;
        std::optional<int> picked;
    };
    // The three handles in the row lie exactly on the rays along it, so distance from the ray
    // cannot decide: from z = -10 the first one met is 0, from z = 20 it is 2.
    const Case cases[] = {
        {"straight at the anchor", From({0, 10, 0}, {0, 0, 0}), 0},
        {"0.6 beside the anchor: inside it", From({0.6f, 10, 0}, {0.6f, 0, 0}), 0},
        {"0.6 beside the control: outside it", From({0.6f, 10, 2}, {0.6f, 0, 2}), std::nullopt},
        {"0.3 beside the control", From({0.3f, 10, 2}, {0.3f, 0, 2}), 1},
        {"along the row: the nearer of equals", From({0, 0, -10}, {0, 0, 0}), 0},
        {"from beyond, back along the row", From({0, 0, 20}, {0, 0, 10}), 2},
        {"the handle behind the camera is not picked", From({10, 0, 5}, {10, 0, 10}), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TrackHandles::Pick(c.ray, handles), c.picked) << c.name;
}

TEST(TrackHandles, ADragLandsWhereTheRayMeetsThePointsPlane) {
    // The ray drops 5 on its way to (3, 5, 4), where it meets the plane at height 5. The plane's
    // own point (7, 5, 7) sets only that height, not where the drag lands.
    auto landed = TrackHandles::OnPlane(From({0, 10, 0}, {3, 5, 4}), Vector3(7, 5, 7), Engine::Math::kUp);
    ASSERT_TRUE(landed);
    EXPECT_NEAR(landed->x, 3, 1e-5f);
    EXPECT_NEAR(landed->y, 5, 1e-5f);
    EXPECT_NEAR(landed->z, 4, 1e-5f);
    EXPECT_FALSE(TrackHandles::OnPlane(From({0, 10, 0}, {5, 10, 0}), Vector3(0), Engine::Math::kUp));  // along it
    EXPECT_FALSE(TrackHandles::OnPlane(From({0, 10, 0}, {0, 20, 0}), Vector3(0), Engine::Math::kUp));  // away
}

TEST(OrbitCamera, TheCameraLooksAtItsTargetFromItsDistanceAndKeepsItsPitchInRange) {
    OrbitCamera camera;
    camera.Frame(Vector3(0, 0, 0), Vector3(0, 0, 100));
    // Framing two points aims at their midpoint: z = 0 and z = 100 give 50.
    EXPECT_EQ(camera.target, Vector3(0, 0, 50));
    EXPECT_NEAR(Engine::Math::Distance(camera.Position(), camera.target), camera.distance, 1e-3f);
    EXPECT_LT(camera.Position().z, 50);  // from behind the start
    EXPECT_GT(camera.Position().y, 0);   // and above
    // Far more than the range allows either way, so the pitch stops at its limits of 89 and 5
    // degrees.
    camera.Orbit(0, -1000);
    EXPECT_EQ(camera.pitch, 89);
    camera.Orbit(0, 1000);
    EXPECT_EQ(camera.pitch, 5);
    float distance = camera.distance;
    camera.Zoom(0.5f);
    EXPECT_FLOAT_EQ(camera.distance, distance * 0.5f);
    // Zoom multiplies the distance, and the result is held at 1 or more.
    camera.Zoom(1e-6f);
    EXPECT_EQ(camera.distance, 1);
}
