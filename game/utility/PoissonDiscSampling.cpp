/*
 * Grows a scatter of points by repeated trial. GeneratePoints first asks Fits whether the grid
 * stays within its limit, then picks a random spawn point, throws candidates around it and has
 * IsValid test each against the grid. An accepted candidate becomes a result, a new spawn point
 * and a grid entry at once, so later tests see it. The loop ends when every spawn point has used
 * up its tries.
 */
#include "game/utility/PoissonDiscSampling.h"

#include <algorithm>
#include <cmath>

namespace Tarvex::Utility {

using namespace Engine;

std::vector<Vector2> PoissonDiscSampling::GeneratePoints(float radius, Vector2 sampleRegionSize, Random& random,
                                                         int numSamplesBeforeRejection) {
    // Must precede the grid, whose int casts and allocation rely on these limits.
    if (!Fits(radius, sampleRegionSize)) return {};
    const float cellSize = radius / 1.4142135f;
    Grid grid(static_cast<int>(std::ceil(sampleRegionSize.x / cellSize)),
              static_cast<int>(std::ceil(sampleRegionSize.y / cellSize)));
    std::vector<Vector2> points;
    std::vector<Vector2> spawnPoints{sampleRegionSize * 0.5f};
    while (!spawnPoints.empty()) {
        int spawnIndex = random.Range(0, static_cast<int>(spawnPoints.size()));
        Vector2 centre = spawnPoints[spawnIndex];
        bool accepted = false;
        for (int i = 0; i < numSamplesBeforeRejection; ++i) {
            float angle = random.Value() * 3.1415927f * 2;
            Vector2 direction(std::sin(angle), std::cos(angle));
            Vector2 candidate = centre + direction * random.Range(radius, 2 * radius);
            if (!IsValid(candidate, sampleRegionSize, cellSize, radius, grid)) continue;
            points.push_back(candidate);
            spawnPoints.push_back(candidate);
            grid.At(Cell(candidate.x, cellSize, grid.columns), Cell(candidate.y, cellSize, grid.rows)) = candidate;
            accepted = true;
            break;
        }
        // Retired only after a full round of failures. Erasing keeps the others in order, which a
        // seeded run depends on because spawnIndex picks by position.
        if (!accepted) spawnPoints.erase(spawnPoints.begin() + spawnIndex);
    }
    return points;
}

bool PoissonDiscSampling::Fits(float radius, Vector2 size) {
    if (!(radius > 0 && size.x >= 0 && size.y >= 0) || !std::isfinite(radius) || !std::isfinite(size.x) ||
        !std::isfinite(size.y))
        return false;
    // Border cells count too: radius 1 in a 10 x 10 region gives ceil(14.14) = 15 cells a side, 19
    // with borders, 361 in all.
    const double cellSize = radius / 1.4142135f;
    const double columns = std::ceil(size.x / cellSize) + 2 * Grid::kBorder;
    const double rows = std::ceil(size.y / cellSize) + 2 * Grid::kBorder;
    return columns * rows <= kMaxCells;
}

// Truncated, and kept inside the grid: a coordinate just below the region's edge can divide to
// exactly the cell count in float arithmetic.
int PoissonDiscSampling::Cell(float coordinate, float cellSize, int count) {
    return std::min(static_cast<int>(coordinate / cellSize), count - 1);
}

PoissonDiscSampling::Grid::Grid(int columns, int rows)
    : columns(columns),
      rows(rows),
      cells(static_cast<size_t>(columns + 2 * kBorder) * (rows + 2 * kBorder), Vector2(kEmpty)) {}

bool PoissonDiscSampling::IsValid(Vector2 candidate, Vector2 size, float cellSize, float radius, Grid& grid) {
    // Comes before Cell, since truncation would put a slightly negative coordinate into cell 0.
    if (!(candidate.x >= 0 && candidate.x < size.x && candidate.y >= 0 && candidate.y < size.y)) return false;
    int cellX = Cell(candidate.x, cellSize, grid.columns), cellY = Cell(candidate.y, cellSize, grid.rows);
    const float limit = radius * radius;
    bool near = false;
    for (int x = cellX - Grid::kBorder; x <= cellX + Grid::kBorder; ++x) {
        // Cells of one column are adjacent in memory, so this pointer reaches all five rows.
        const Vector2* column = &grid.At(x, cellY - Grid::kBorder);
        for (int y = 0; y <= 2 * Grid::kBorder; ++y) {
            Vector2 d = candidate - column[y];
            // Strictly less, so a point exactly radius away is allowed. An empty cell's squared
            // distance overflows to infinity and never counts as near.
            near |= d.x * d.x + d.y * d.y < limit;
        }
    }
    return !near;
}

}  // namespace Tarvex::Utility
