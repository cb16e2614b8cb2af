#pragma once
// What the main camera may see, for work that only the eye needs (decor that bobs, spins or turns
// to the camera, particle emission): such work waits while its object is out of sight and catches
// up when it comes into view. Nothing simulated may ask (physics, gameplay and the event log never
// depend on it). The world keeps one; the render module's CameraView feeds it from the main
// camera, and headless runs see through that camera with the screen's aspect, as a window would.
//
// A test is made against a volume wider than the view (ViewVolume: kWidening on every side, kMargin
// metres beyond every face). It stays right while the camera keeps within that of where the volume
// was made; when the camera leaves it, a new volume begins (a new Epoch) and every earlier answer
// is stale. Without a camera everything counts as seen.
#include <cstdint>

#include "engine/core/ViewVolume.h"

namespace Engine {

class Transform;

class Visibility {
public:
    static constexpr float kMargin = 2.0f;                      // metres
    static constexpr float kWidening = 2.5f * Math::kDegToRad;  // radians

    // The camera's view at this moment (it may change within a frame: the camera moves late).
    void Observe(const ViewEye& eye);
    // No camera: everything counts as seen.
    void Forget();

    bool HasEye() const { return _hasEye; }
    const ViewEye& Eye() const { return _eye; }
    // Changes whenever earlier answers may be wrong; never 0.
    uint64_t Epoch() const { return _epoch; }
    // A sphere that may be in view (always, without a camera).
    bool MaySee(const Vector3& center, float radius) const { return !_hasEye || _volume.Reaches(center, radius); }

    // Kept by whoever feeds the view, to know when to look at the camera again.
    struct SourceKey {
        long long frame = -1;
        const void* main = nullptr;         // the main camera of that frame
        const Transform* camera = nullptr;  // its transform, whose pose was taken at...
        uint64_t poseVersion = 0;           // ...this version
    };
    SourceKey source;

private:
    bool Covers(const ViewEye& eye) const;

    ViewEye _eye;
    ViewEye _volumeEye;  // where the volume was made
    ViewVolume _volume;
    uint64_t _epoch = 1;
    bool _hasEye = false;
};

}  // namespace Engine
