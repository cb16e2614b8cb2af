#pragma once
// Internal to engine/tween; game and app code include Tweens.h instead.
// The path of one shake, as offsets from the rest position: out from rest through `vibrato`
// turning points and back to rest, each leg an equal share of the shake's progress. Each turning
// point lies opposite the previous one, turned by up to `randomness` degrees (0: a back-and-forth
// along one line; 180: any direction), and is scaled per axis by `strength`, so no offset exceeds
// the strength on any axis. With fade-out the turning points shrink evenly towards the end.
// Costs: the turning points, drawn from the given random source once, when the path is made.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace Engine {

class ShakePath {
public:
    ShakePath() = default;
    // A vibrato of 0 or less makes a path that stays at rest; randomness is clamped to [0, 180].
    ShakePath(Random& random, const Vector3& strength, int vibrato, float randomness, bool fadeOut);

    // The offset at `progress`, clamped to [0, 1]; exactly zero at both ends.
    Vector3 At(float progress) const;
    const std::vector<Vector3>& TurningPoints() const { return _points; }

private:
    std::vector<Vector3> _points;
};

}  // namespace Engine
