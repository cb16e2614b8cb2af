#pragma once
// Random points in [0, width) x [0, height), no two closer than `radius`, grown outwards from the
// centre of the region (which is never a point itself). A grid of cells radius / sqrt(2) wide,
// each holding at most one point, makes the neighbour test look at 5 x 5 cells only, every one a
// compare without a branch.
//
// Draws from the random source given: the world's, or a seeded one so that a level's scatter is
// the same on every run. Each call allocates its own grid and lists.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace Tarvex::Utility {

class PoissonDiscSampling {
public:
    // Points in the order they were accepted; empty when numSamplesBeforeRejection <= 0 or when
    // no candidate around the centre fits in the region.
    static std::vector<Engine::Vector2> GeneratePoints(float radius, Engine::Vector2 sampleRegionSize,
                                                       Engine::Random& random, int numSamplesBeforeRejection = 30);
    // The most grid cells a region may take: a level's scatter takes tens. A radius tiny against
    // its region (or a size or radius that is not a finite number, a negative size, or a radius not above 0) would
    // ask for gigabytes of grid and millions of points: such a region gives no points at all.
    static constexpr double kMaxCells = 65536;
    static bool Fits(float radius, Engine::Vector2 sampleRegionSize);

private:
    // Cells radius / sqrt(2) wide, with a border of two empty cells on every side so that the
    // 5 x 5 neighbourhood of any cell in the region lies inside. A cell holds its point's
    // coordinates, or kEmpty, which is farther than any radius from every point of the region.
    struct Grid {
        static constexpr int kBorder = 2;
        static constexpr float kEmpty = -1e30f;
        int columns, rows;  // of the region, without the border
        std::vector<Engine::Vector2> cells;

        Grid(int columns, int rows);
        Engine::Vector2& At(int column, int row) {
            return cells[static_cast<size_t>(column + kBorder) * (rows + 2 * kBorder) + (row + kBorder)];
        }
    };
    static bool IsValid(Engine::Vector2 candidate, Engine::Vector2 sampleRegionSize, float cellSize, float radius,
                        Grid& grid);
    static int Cell(float coordinate, float cellSize, int count);
};

}  // namespace Tarvex::Utility
