// Poisson disc points: every pair at least the radius apart and every point inside the region,
// checked over all pairs; no tries, no points; a region smaller than the radius, no points; the
// first point between one and two radii from the centre; a seed repeats its points; the grid
// accepts exactly the candidates a scan of every point accepts.
#include <cmath>
#include <limits>

#include "game/utility/PoissonDiscSampling.h"
#include "tests/game/utility/UtilityWorld.h"

using namespace UtilityTest;
using Tarvex::Utility::PoissonDiscSampling;

namespace {

TEST(PoissonDiscSamplingTest, EveryPairIsAtLeastTheRadiusApartAndEveryPointLiesInTheRegion) {
    struct Case {
        float radius;
        Vector2 size;
        uint32_t seed;
    } cases[] = {{1.0f, {20, 20}, 1}, {0.5f, {12, 7}, 2}, {2.5f, {40, 10}, 3}, {1.4142135f, {10, 10}, 4}};
    for (const Case& c : cases) {
        Random random(c.seed);
        auto points = PoissonDiscSampling::GeneratePoints(c.radius, c.size, random);
        // Dense enough to matter: a disc packing covers at least a fifth of the area.
        EXPECT_GT(points.size(), c.size.x * c.size.y / (c.radius * c.radius) * 0.2f) << c.radius;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector2 p = points[i];
            EXPECT_TRUE(p.x >= 0 && p.x < c.size.x && p.y >= 0 && p.y < c.size.y) << p.x << ", " << p.y;
            for (size_t j = i + 1; j < points.size(); ++j) {
                Vector2 d = p - points[j];
                ASSERT_GE(d.x * d.x + d.y * d.y, c.radius * c.radius) << "points " << i << " and " << j;
            }
        }
    }
}

TEST(PoissonDiscSamplingTest, NoTriesOrNoRoomGiveNoPoints) {
    struct Case {
        float radius;
        Vector2 size;
        int tries;
    } cases[] = {{1, {10, 10}, 0}, {1, {10, 10}, -3}, {2, {1, 1}, 30}};
    for (const Case& c : cases) {
        Random random(5);
        EXPECT_TRUE(PoissonDiscSampling::GeneratePoints(c.radius, c.size, random, c.tries).empty()) << c.tries;
    }
}

// A content file's numbers are outside input: a region too fine for its grid gives no points
// instead of reserving gigabytes.
TEST(PoissonDiscSamplingTest, ARegionTooFineOrNotANumberGivesNoPointsAndTakesNoMemory) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float radius;
        Vector2 size;
        bool fits;
    } cases[] = {{3.2f, {7, 16}, true}, {0.05f, {7, 7}, true},  {1e-6f, {7, 16}, false}, {0, {7, 16}, false},
                 {-1, {7, 16}, false},  {1, {1e30f, 1}, false}, {1, {inf, 5}, false},    {1, {5, nan}, false},
                 {nan, {7, 16}, false}, {1, {-5, 5}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(PoissonDiscSampling::Fits(c.radius, c.size), c.fits) << c.radius << " " << c.size.x;
        Random random(1);
        auto points = PoissonDiscSampling::GeneratePoints(c.radius, c.size, random);
        if (!c.fits) { EXPECT_TRUE(points.empty()) << c.radius << " " << c.size.x; }
    }
}

TEST(PoissonDiscSamplingTest, TheFirstPointLiesOneToTwoRadiiFromTheCentre) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Random random(seed);
        auto points = PoissonDiscSampling::GeneratePoints(1.5f, {30, 20}, random);
        ASSERT_FALSE(points.empty());
        float d = glm::length(points.front() - Vector2(15, 10));
        EXPECT_GE(d, 1.5f * (1 - 1e-6f)) << seed;
        EXPECT_LE(d, 3.0f * (1 + 1e-6f)) << seed;
    }
}

TEST(PoissonDiscSamplingTest, TheSameSeedGivesTheSamePoints) {
    Random a(77), b(77);
    EXPECT_EQ(PoissonDiscSampling::GeneratePoints(1, {15, 15}, a), PoissonDiscSampling::GeneratePoints(1, {15, 15}, b));
}

// The same draws, with each candidate tested against every point found so far.
std::vector<Vector2> ScannedPoints(float radius, Vector2 size, Random& random, int tries = 30) {
    std::vector<Vector2> points;
    std::vector<Vector2> spawnPoints{size * 0.5f};
    auto fits = [&](Vector2 candidate) {
        if (!(candidate.x >= 0 && candidate.x < size.x && candidate.y >= 0 && candidate.y < size.y)) return false;
        for (Vector2 point : points) {
            Vector2 d = candidate - point;
            if (d.x * d.x + d.y * d.y < radius * radius) return false;
        }
        return true;
    };
    while (!spawnPoints.empty()) {
        int spawnIndex = random.Range(0, static_cast<int>(spawnPoints.size()));
        Vector2 centre = spawnPoints[spawnIndex];
        bool accepted = false;
        for (int i = 0; i < tries && !accepted; ++i) {
            float angle = random.Value() * 3.1415927f * 2;
            Vector2 candidate = centre + Vector2(std::sin(angle), std::cos(angle)) * random.Range(radius, 2 * radius);
            if (!fits(candidate)) continue;
            points.push_back(candidate);
            spawnPoints.push_back(candidate);
            accepted = true;
        }
        if (!accepted) spawnPoints.erase(spawnPoints.begin() + spawnIndex);
    }
    return points;
}

TEST(PoissonDiscSamplingTest, TheGridAcceptsWhatAScanOfEveryPointAccepts) {
    struct Case {
        float radius;
        Vector2 size;
        uint32_t seed;
    } cases[] = {
        {1.0f, {20, 20}, 1}, {3.0f, {10, 60}, 9}, {2.5f, {7.5f, 40}, 3}, {1.4142135f, {10, 10}, 4}, {4.0f, {3, 3}, 5}};
    for (const Case& c : cases) {
        Random grid(c.seed), scan(c.seed);
        EXPECT_EQ(ScannedPoints(c.radius, c.size, scan), PoissonDiscSampling::GeneratePoints(c.radius, c.size, grid))
            << c.radius << " in " << c.size.x << " x " << c.size.y;
    }
}

TEST(PoissonDiscSamplingTest, ARegionWhoseSideIsAWholeNumberOfCellsStaysInsideItsGrid) {
    // 10 / (1.4142135 / 1.4142135) = 10 cells exactly: a point just below 10 must not index cell 10.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Random random(seed);
        auto points = PoissonDiscSampling::GeneratePoints(1.4142135f, {10, 10}, random);
        EXPECT_FALSE(points.empty());
    }
}

}  // namespace
