#include "game/utility/PoissonDiscSampling.h"

#include <algorithm>
#include <cmath>

namespace Tarvex::Utility {

using namespace Engine;

std::vector<Vector2> PoissonDiscSampling::GeneratePoints(float radius, Vector2 sampleRegionSize, Random& random,
                                                         int numSamplesBeforeRejection) {
    const float cellSize = radius / 1.4142135f;
    Grid grid{static_cast<int>(std::ceil(sampleRegionSize.x / cellSize)),
              static_cast<int>(std::ceil(sampleRegionSize.y / cellSize)),
              {}};
    grid.cells.assign(static_cast<size_t>(grid.columns) * grid.rows, 0);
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
            if (!IsValid(candidate, sampleRegionSize, cellSize, radius, points, grid)) continue;
            points.push_back(candidate);
            spawnPoints.push_back(candidate);
            grid.At(Cell(candidate.x, cellSize, grid.columns), Cell(candidate.y, cellSize, grid.rows)) =
                static_cast<int>(points.size());
            accepted = true;
            break;
        }
        if (!accepted) spawnPoints.erase(spawnPoints.begin() + spawnIndex);
    }
    return points;
}

// Truncated, and kept inside the grid: a coordinate just below the region's edge can divide to
// exactly the cell count in float arithmetic.
int PoissonDiscSampling::Cell(float coordinate, float cellSize, int count) {
    return std::min(static_cast<int>(coordinate / cellSize), count - 1);
}

bool PoissonDiscSampling::IsValid(Vector2 candidate, Vector2 size, float cellSize, float radius,
                                  const std::vector<Vector2>& points, Grid& grid) {
    if (!(candidate.x >= 0 && candidate.x < size.x && candidate.y >= 0 && candidate.y < size.y)) return false;
    int cellX = Cell(candidate.x, cellSize, grid.columns), cellY = Cell(candidate.y, cellSize, grid.rows);
    int lastX = std::min(cellX + 2, grid.columns - 1), lastY = std::min(cellY + 2, grid.rows - 1);
    for (int x = std::max(0, cellX - 2); x <= lastX; ++x)
        for (int y = std::max(0, cellY - 2); y <= lastY; ++y) {
            int index = grid.At(x, y) - 1;
            if (index < 0) continue;
            Vector2 d = candidate - points[index];
            if (d.x * d.x + d.y * d.y < radius * radius) return false;
        }
    return true;
}

}  // namespace Tarvex::Utility
