#pragma once
// Random points in [0, width) x [0, height), no two closer than `radius`, grown outwards from the
// centre of the region (which is never a point itself). A grid of cells radius / sqrt(2) wide,
// each holding at most one point, makes the neighbour test look at 5 x 5 cells only.
//
// Draws from the random source given: the world's, or a seeded one so that a level's scatter is
// the same on every run. Each call allocates its own grid and lists. Radius must be above 0.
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

private:
    struct Grid {
        int columns, rows;
        std::vector<int> cells;  // 0 empty, else 1 + the index of the point
        int& At(int column, int row) { return cells[static_cast<size_t>(column) * rows + row]; }
    };
    static bool IsValid(Engine::Vector2 candidate, Engine::Vector2 sampleRegionSize, float cellSize, float radius,
                        const std::vector<Engine::Vector2>& points, Grid& grid);
    static int Cell(float coordinate, float cellSize, int count);
};

}  // namespace Tarvex::Utility
