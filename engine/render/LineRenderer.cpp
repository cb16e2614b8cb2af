/*
 * Stores and edits the line's points; single-point access goes through the checked At, so a bad
 * index fails before a point is read, overwritten or transformed.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Errors.h"
#include "engine/core/Transform.h"

namespace Engine {

// A negative count empties the line: -3 becomes 0 instead of wrapping to a huge size_t.
void LineRenderer::SetPositionCount(int count) { positions.resize(count > 0 ? static_cast<size_t>(count) : 0); }

Vector3 LineRenderer::GetPosition(int index) const { return At(positions, index); }

void LineRenderer::SetPosition(int index, const Vector3& position) { At(positions, index) = position; }

void LineRenderer::SetPositions(std::span<const Vector3> points) { positions.assign(points.begin(), points.end()); }

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 point = At(positions, index);
    return useWorldSpace ? point : transform().TransformPoint(point);
}

}  // namespace Engine
