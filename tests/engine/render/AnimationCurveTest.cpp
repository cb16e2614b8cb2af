/*
 * Checks how a curve turns a time into a value: cubic Hermite interpolation between two keys, the
 * end values outside them and 0 when there are no keys. A key is written as time, value, incoming
 * slope, outgoing slope. The last two tests cover keys that share a time and keys added out of
 * order.
 */
#include <gtest/gtest.h>

#include "engine/render/AnimationCurve.h"

using namespace Engine;

namespace {

struct CurveCase {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
};

}  // namespace

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndClampsOutsideItsKeys) {
    AnimationCurve line = AnimationCurve::Linear(1, 2, 3, 6);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Leaves at slope 2 and comes back at slope -2 over a span of 2: a hump of height 1 at t = 1.
    AnimationCurve hump{{0, 0, 0, 2}, {2, 0, -2, 0}};
    // With flat tangents the middle of a segment is the mean of its ends: at 1.5 that is (10 + 4)
    // / 2 = 7.
    AnimationCurve three{{0, 0, 0, 0}, {1, 10, 0, 0}, {2, 4, 0, 0}};
    const CurveCase cases[] = {
        {"empty", {}, 0.5f, 0},
        {"one key before", {{1, 7, 0, 0}}, -5, 7},
        {"one key after", {{1, 7, 0, 0}}, 5, 7},
        {"line before first key", line, 0, 2},
        {"line at first key", line, 1, 2},
        {"line inside", line, 2.5f, 5},
        {"line after last key", line, 9, 6},
        {"flat tangents: smoothstep at a quarter", ease, 0.25f, 0.15625f},
        {"flat tangents: half way", ease, 0.5f, 0.5f},
        {"tangents scaled by the span", hump, 1, 1},
        {"second segment", three, 1.5f, 7},
        {"at an inner key", three, 1, 10},
    };
    for (const CurveCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, LeavesAndEntersKeysAlongTheirTangents) {
    AnimationCurve curve{{0, 1, 0, 3}, {4, 2, -0.5f, 0}};
    // The slopes are measured as differences over this short step, just inside either end; the
    // tolerance of 1e-2 leaves room for the curve's bend and float rounding.
    const float h = 1e-3f;
    EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0)) / h, 3, 1e-2f);
    EXPECT_NEAR((curve.Evaluate(4) - curve.Evaluate(4 - h)) / h, -0.5f, 1e-2f);
}

TEST(AnimationCurve, KeysAtTheSameTimeMakeAStep) {
    // The two keys at time 1 enclose a span of zero length. At exactly 1 the later key wins and
    // gives 5, while just before it the value is still 0.
    AnimationCurve step{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.999f), 0);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(step.Evaluate(1.5f), 5);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
    AnimationCurve curve;
    curve.AddKey({2, 20, 0, 0});
    curve.AddKey({0, 0, 0, 0});
    curve.AddKey({1, 10, 0, 0});
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_FLOAT_EQ(curve.keys[0].time, 0);
    EXPECT_FLOAT_EQ(curve.keys[1].time, 1);
    EXPECT_FLOAT_EQ(curve.keys[2].time, 2);
    EXPECT_FLOAT_EQ(curve.StartTime(), 0);
    EXPECT_FLOAT_EQ(curve.EndTime(), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
}
