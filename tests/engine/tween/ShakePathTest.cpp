/*
 * Checks a shake as offsets from a rest position: where it starts and ends, how far it strays and
 * how its turning points follow each other. The directions are drawn from the Random given to the
 * constructor, so fixed seeds make the paths repeat from run to run. After the strength, the
 * constructor takes the number of oscillations, the randomness in degrees and whether the swings
 * fade out.
 */
#include "engine/tween/detail/ShakePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

TEST(ShakePath, StartsAndEndsAtRestAndStaysWithinTheStrengthPerAxis) {
    const Vector3 strengths[] = {{1, 1, 1}, {0.5f, 2, 0}, {0, 0, 3}};
    for (uint32_t seed = 1; seed <= 20; ++seed)
        for (const Vector3& strength : strengths) {
            Random random(seed);
            ShakePath path(random, strength, 12, 90, seed % 2 == 0);
            EXPECT_EQ(path.At(0), Vector3(0));
            EXPECT_EQ(path.At(1), Vector3(0));
            for (int i = 0; i <= 1000; ++i) {
                Vector3 offset = path.At(static_cast<float>(i) / 1000);
                // An axis with strength 0 has to stay still, give or take rounding, so {0.5, 2, 0}
                // does not move along z.
                for (int axis = 0; axis < 3; ++axis) ASSERT_LE(std::abs(offset[axis]), strength[axis] + 1e-6f);
            }
        }
}

TEST(ShakePath, MakesOneTurningPointPerOscillationAndPassesThroughThem) {
    Random random(7);
    ShakePath path(random, Vector3(1), 4, 45, false);
    ASSERT_EQ(path.TurningPoints().size(), 4u);
    // Five equal legs: rest, four turning points, rest.
    for (int i = 0; i < 4; ++i) {
        // Point i is reached at (i + 1) / 5, that is at 0.2, 0.4, 0.6 and 0.8.
        Vector3 at = path.At(static_cast<float>(i + 1) / 5);
        EXPECT_NEAR(glm::length(at - path.TurningPoints()[i]), 0, 1e-5f) << i;
    }
    Random other(7);
    EXPECT_TRUE(ShakePath(other, Vector3(1), 0, 45, false).TurningPoints().empty());
    EXPECT_EQ(ShakePath(other, Vector3(1), 0, 45, false).At(0.5f), Vector3(0));
}

TEST(ShakePath, WithoutRandomnessSwingsBackAndForthAlongOneLine) {
    Random random(3);
    ShakePath path(random, Vector3(1), 6, 0, false);
    const auto& points = path.TurningPoints();
    // With strength 1 the points have unit length, so the dot product is the cosine of the angle
    // between them and -1 means straight back.
    for (size_t i = 1; i < points.size(); ++i) EXPECT_NEAR(glm::dot(points[i], points[i - 1]), -1, 1e-5f) << i;
}

TEST(ShakePath, RandomnessTurnsEachSwingByAtMostThatAngle) {
    for (float randomness : {30.f, 120.f}) {
        Random random(11);
        ShakePath path(random, Vector3(1), 40, randomness, false);
        const auto& points = path.TurningPoints();
        float largest = 0;
        for (size_t i = 1; i < points.size(); ++i) {
            // Measured against the reverse of the previous point, which is where a swing without
            // randomness would go. The clamp is needed because rounding can push the product just
            // past 1, where acos gives NaN.
            float cosine = std::clamp(glm::dot(points[i], -points[i - 1]), -1.f, 1.f);
            largest = std::max(largest, std::acos(cosine) * Math::kRadToDeg);
        }
        EXPECT_LE(largest, randomness + 0.01f);
        EXPECT_GT(largest, randomness * 0.5f);  // the directions really vary
    }
}

TEST(ShakePath, FadeOutShrinksTheSwingsEvenlyAndPlainShakesKeepThem) {
    Random random(5);
    ShakePath faded(random, Vector3(2), 4, 90, true);
    ShakePath plain(random, Vector3(2), 4, 90, false);
    // Swing i keeps (4 - i) / 4 of the strength, so the second is 2 * 3/4 = 1.5. The strength of 2
    // is the length of the whole offset, not of each component.
    const float fadedSizes[] = {2, 1.5f, 1, 0.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(glm::length(faded.TurningPoints()[i]), fadedSizes[i], 1e-5f) << i;
        EXPECT_NEAR(glm::length(plain.TurningPoints()[i]), 2, 1e-5f) << i;
    }
}

}  // namespace
}  // namespace Engine
