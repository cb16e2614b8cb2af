/*
 * Checks the easing curves by sampled values, by exact end points and by the name table that goes
 * with the enum. Evaluate turns a curve and a progress into the share of the way covered, which
 * can leave 0..1 between the ends for back and elastic curves. The samples are a list apart from
 * the name table, so a new curve needs its sample rows added by hand.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Engine {
namespace {

struct Sample {
    Ease ease;
    float progress;
    float share;
};

// Closed forms of the curves, evaluated independently (back: s = 1.70158; elastic: period 0.3,
// 0.45 for in-out; bounce: the four-parabola curve).
const Sample kSamples[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.13397460f},
    {Ease::OutCirc, 0.5f, 0.86602540f},
    {Ease::InOutCirc, 0.25f, 0.06698730f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.01196944f},
    // Back goes past its ends: below 0 on the way in, above 1 (up to 1.1) on the way out.
    {Ease::InBack, 0.3f, -0.08019954f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutBack, 0.58f, 1.10000405f},
    {Ease::InOutBack, 0.25f, -0.09968184f},
    {Ease::InOutBack, 0.75f, 1.09968184f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.75f, 0.8828125f},
    {Ease::OutBounce, 1 / 2.75f, 1.f},
};

// InOutQuad at 0.25 is half of InQuad at 0.5, so 0.5 * 0.25 = 0.125. OutBounce at 1 / 2.75 is its
// first touch, 7.5625 / 2.75² = 1.
TEST(Ease, CurvesMatchTheirClosedFormsAtSamplePoints) {
    for (const Sample& s : kSamples) {
        // Indexing by the enum's value works only while the names are in enum order, which the
        // last test checks.
        SCOPED_TRACE(std::string(EnumNames<Ease>::values[static_cast<int>(s.ease)].second) + " at " +
                     std::to_string(s.progress));
        EXPECT_NEAR(Evaluate(s.ease, s.progress), s.share, 2e-6f);
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndLandsOnOneExactly) {
    for (auto [ease, name] : EnumNames<Ease>::values) {
        SCOPED_TRACE(name);
        // Exact, not near: the usual InExpo formula, 2^(10(t - 1)), gives about 0.00098 at 0, so
        // the ends cannot be left to the formulas.
        EXPECT_EQ(Evaluate(ease, 0), 0.f);
        EXPECT_EQ(Evaluate(ease, 1), 1.f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.f);  // progress is clamped
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.f);
    }
}

TEST(Ease, UnsetIsTheProjectDefaultOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    // Compared between the ends, because at 0 and 1 the curves all agree.
    for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_EQ(Evaluate(Ease::Unset, t), Evaluate(Ease::OutQuad, t));
}

TEST(Ease, SceneDataNamesEveryCurveOnceInOrder) {
    std::set<std::string> names;
    int expected = 0;
    for (auto [ease, name] : EnumNames<Ease>::values) {
        EXPECT_EQ(static_cast<int>(ease), expected++) << name;
        names.insert(name);
    }
    // Ties the table's length to InOutBounce as the last curve, so adding one after it means
    // changing this line.
    EXPECT_EQ(expected, static_cast<int>(Ease::InOutBounce) + 1);
    // The set drops duplicates, so a repeated name makes it smaller than the count.
    EXPECT_EQ(names.size(), static_cast<size_t>(expected));
}

}  // namespace
}  // namespace Engine
