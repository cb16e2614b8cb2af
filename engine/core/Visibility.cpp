#include "engine/core/Visibility.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Visibility::Observe(const ViewEye& eye) {
    if (!_hasEye || !Covers(eye)) {
        _volumeEye = eye;
        _volume = ViewVolume(eye, kWidening, kMargin);
        ++_epoch;
    }
    _eye = eye;
    _hasEye = true;
}

void Visibility::Forget() {
    if (_hasEye) ++_epoch;
    _hasEye = false;
}

// Whether the volume made at _volumeEye still holds everything `eye` sees: moved at most kMargin,
// turned and widened together at most kWidening, the far face no further.
bool Visibility::Covers(const ViewEye& eye) const {
    const ViewEye& made = _volumeEye;
    Vector3 moved = eye.position - made.position;
    if (glm::dot(moved, moved) > kMargin * kMargin || eye.farDistance > made.farDistance) return false;
    float cosHalfTurn = std::min(1.0f, std::abs(glm::dot(eye.rotation, made.rotation)));
    float turned = 2 * std::acos(cosHalfTurn);
    float widened = std::max({0.0f, eye.halfWidth - made.halfWidth, eye.halfHeight - made.halfHeight});
    return turned + widened <= kWidening;
}

}  // namespace Engine
