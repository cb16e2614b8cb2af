#pragma once
// Puts the main camera where the live virtual camera is. It sits on the main camera's object:
// each LateUpdate it updates the enabled virtual cameras, picks the live one (see
// VirtualCamera.h), sets this object's world position and rotation to the live shot's pose and
// keeps its field of view in FieldOfView() for the Camera to use. When the live shot changes it
// blends from the pose the camera had at that moment to the new shot over `blendTime` seconds,
// easing in and out; a change during a blend starts a new blend from the blended pose. The first
// shot, or a `blendTime` of 0, is a cut, and so is the shot after one that was destroyed: a
// level's shots go with the level, and a blend from the old level's end shot would show the next
// level from nowhere. With no live shot the camera stays where it is.
// Costs: a pass over the enabled virtual cameras per frame, no allocation.
#include "engine/core/Behaviour.h"
#include "engine/render/VirtualCamera.h"

namespace Engine {

class CameraBrain : public Script<CameraBrain> {
public:
    VirtualCamera* LiveCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    // The pose last given to the camera; valid once HasPose().
    const CameraPose& Pose() const { return _pose; }
    bool HasPose() const { return _hasPose; }
    // Vertical field of view in degrees of the pose last given to the camera.
    float FieldOfView() const { return _pose.fieldOfView; }

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("blendTime", blendTime);
        v.Field("ignoreTimeScale", ignoreTimeScale);
    }

    float blendTime = 2;
    // Blend and damp by real time, so shots keep moving while the game is paused.
    bool ignoreTimeScale = false;

protected:
    void LateUpdate() override;

private:
    void BeginShot(VirtualCamera* live);

    Handle<VirtualCamera> _live;
    CameraPose _pose;
    CameraPose _blendFrom;
    float _blendElapsed = 0;
    bool _blending = false;
    bool _hasPose = false;
    bool _following = false;  // the last shot begun was a camera, not "none"
};

}  // namespace Engine
