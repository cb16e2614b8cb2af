#pragma once
// The world's Visibility as the main camera has it now: the first call of a frame finds the main
// camera, later calls look again only when the camera moved (it moves late in the frame). A
// headless run sees through its camera with the screen's aspect (Screen: the portrait default
// or the run's size), so it culls exactly what a window of that size would. No main camera:
// everything counts as seen. Costs a frame compare and a pose-version compare per call.
#include "engine/core/Transform.h"
#include "engine/core/Visibility.h"
#include "engine/core/World.h"

namespace Engine {

class CameraView {
public:
    static const Visibility& Of(World& world) {
        const Visibility& view = world.visibility();
        const Visibility::SourceKey& key = view.source;
        if (key.frame == world.time().FrameCount() && (!key.camera || key.camera->PoseVersion() == key.poseVersion))
            return view;
        return Refresh(world);
    }

private:
    static const Visibility& Refresh(World& world);
};

}  // namespace Engine
