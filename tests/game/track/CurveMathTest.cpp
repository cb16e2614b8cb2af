// The cubic and its derivatives, and the float helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/track/Bezier.h"
#include "game/track/FloatExtension.h"

using Engine::Vector3;
using Tarvex::TrackBuilder::Bezier;
using Tarvex::TrackBuilder::FloatExtension;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The straight segment of a new track around the origin.
const Vector3 a(0, 0, 0), b(0, 0, 0.5f), c(0, 0, 1.5f), d(0, 0, 2);

}  // namespace

TEST(CurveMath, TheCubicStartsAndEndsOnItsAnchorsAndExtrapolatesOutsideZeroToOne) {
    // The times are exact binary fractions, so the results can be compared exactly. At 0.25 the
    // two inner points each add 0.2109375 and the last anchor adds 0.03125, which makes 0.453125.
    const std::pair<float, float> cases[] = {{0, 0}, {0.25f, 0.453125f}, {0.5f, 1}, {0.75f, 1.546875f}, {1, 2}};
    for (auto [t, z] : cases) EXPECT_EQ(Bezier::EvaluateSpace(a, b, c, d, t), Vector3(0, 0, z)) << t;
    EXPECT_GT(Bezier::EvaluateSpace(a, b, c, d, 1.25f).z, 2);
    EXPECT_LT(Bezier::EvaluateSpace(a, b, c, d, -0.25f).z, 0);
}

// Velocity at 0 is 3(b - a) = 1.5 and acceleration there is 6(c - 2b + a) = 6(1.5 - 1) = 3. The
// points are symmetric about the middle, so acceleration is zero there and negated at the end.
// Curvature stays 0 because velocity and acceleration share one line.
TEST(CurveMath, DerivativesOfTheStraightSegment) {
    const std::tuple<float, Vector3, Vector3> cases[] = {
        {0, {0, 0, 1.5f}, {0, 0, 3}},
        {0.5f, {0, 0, 2.25f}, {0, 0, 0}},
        {1, {0, 0, 1.5f}, {0, 0, -3}},
    };
    for (auto [t, velocity, acceleration] : cases) {
        EXPECT_EQ(Bezier::EvaluateVelocity(a, b, c, d, t), velocity) << t;
        EXPECT_EQ(Bezier::EvaluateAcceleration(a, b, c, d, t), acceleration) << t;
        EXPECT_EQ(Bezier::EvaluateCurvature(a, b, c, d, t), 0) << t;
    }
}

TEST(CurveMath, CurvatureIsSignedInTheHorizontalPlaneAndNaNWithoutHorizontalMotion) {
    Vector3 p0(0, 0, 0), p1(0, 0, 1), p2(1, 0, 2), p3(2, 0, 2);  // heading +z, bending towards +x
    EXPECT_EQ(Bezier::EvaluateVelocity(p0, p1, p2, p3, 0), Vector3(0, 0, 3));
    EXPECT_EQ(Bezier::EvaluateAcceleration(p0, p1, p2, p3, 0), Vector3(6, 0, 0));
    // The numerator is v.x * a.z - v.z * a.x = 0 - 3 * 6 and the divisor is the horizontal speed
    // cubed, 27, so a bend towards +x comes out negative.
    EXPECT_FLOAT_EQ(Bezier::EvaluateCurvature(p0, p1, p2, p3, 0), -18.0f / 27);
    Vector3 mirrored(-1, 1, 1);  // bending towards −x instead, and y is ignored
    EXPECT_FLOAT_EQ(Bezier::EvaluateCurvature(p0 * mirrored, p1 * mirrored, p2 * mirrored, p3 * mirrored, 0),
                    18.0f / 27);

    Vector3 q0(0, 0, 0), q1(0, 1, 0), q2(0, 2, 0), q3(0, 4, 0);  // vertical only
    Vector3 v = Bezier::EvaluateVelocity(q0, q1, q2, q3, 0.3f);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.z, 0);
    // Without x or z motion this is 0 / 0, so callers must expect NaN on vertical stretches.
    EXPECT_TRUE(std::isnan(Bezier::EvaluateCurvature(q0, q1, q2, q3, 0.3f)));
}

TEST(CurveMath, BetweenIncludesBothEndsAndRejectsNaN) {
    // Comparisons with NaN are false, so a NaN in the value or in either bound makes the result
    // false, even where the value equals min.
    const std::tuple<float, float, float, bool> cases[] = {
        {1, 1, 2, true},       {2, 1, 2, true},     {1.5f, 1, 2, true},  {0.999f, 1, 2, false},
        {2.001f, 1, 2, false}, {kNaN, 1, 2, false}, {1, kNaN, 2, false}, {1, 1, kNaN, false},
    };
    for (auto [value, min, max, inside] : cases) EXPECT_EQ(FloatExtension::Between(value, min, max), inside) << value;
}

TEST(CurveMath, RemapIsUnclamped) {
    // 0.7265625 lies halfway between 0.453125 and 1, so it maps halfway between 0.25 and 0.5.
    EXPECT_EQ(FloatExtension::Remap(0.7265625f, 0.453125f, 1, 0.25f, 0.5f), 0.375f);
    EXPECT_EQ(FloatExtension::Remap(3, 0, 1, 10, 20), 40);
    EXPECT_EQ(FloatExtension::Remap(-1, 0, 2, 0, 1), -0.5f);
}

TEST(CurveMath, RoundTakesHalvesToEven) {
    // The value is scaled, rounded and scaled back: 1.25 to one digit is 12.5, which goes to 12
    // and gives 1.2.
    const std::tuple<float, int, float> cases[] = {
        {2.5f, 0, 2},   {3.5f, 0, 4},     {-2.5f, 0, -2},   {-3.5f, 0, -4},       {2.6f, 0, 3},
        {-2.6f, 0, -3}, {1.25f, 1, 1.2f}, {1.35f, 1, 1.4f}, {3.14159f, 2, 3.14f}, {0, 0, 0},
    };
    for (auto [value, digits, rounded] : cases)
        EXPECT_FLOAT_EQ(FloatExtension::Round(value, digits), rounded) << value << " to " << digits;
    EXPECT_FLOAT_EQ(FloatExtension::Round(2.665f), 2.66f);  // two digits by default: 266.5 goes to 266
}
