#pragma once
// The space a perspective camera sees, widened: each side turned outwards by `widening` radians
// and every face pushed out by `margin` metres, the near face at the eye. A camera that has since
// moved by at most `margin` and turned (or widened its view) by at most `widening` sees nothing
// outside it, so a test against it stays right for as long as the camera keeps within that.
// Sides that would open to 90 degrees or more are left out (the volume only grows).
#include "engine/core/Math.h"

namespace Engine {

struct ViewEye {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};  // looks along +z, +y up
    float halfHeight = 0.5f;          // radians: half the vertical field of view
    float halfWidth = 0.5f;           // radians: half the horizontal one
    float farDistance = 1000;
    bool operator==(const ViewEye&) const = default;
};

class ViewVolume {
public:
    ViewVolume() = default;
    ViewVolume(const ViewEye& eye, float widening, float margin);

    // True when a sphere there may be seen from inside the volume.
    bool Reaches(const Vector3& center, float radius) const;

private:
    static constexpr int kFaces = 6;
    Vector3 _normals[kFaces]{};  // outward, unit length
    float _limits[kFaces]{};     // a point is inside when dot(normal, point) <= limit
    int _count = 0;
};

}  // namespace Engine
