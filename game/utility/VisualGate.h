#pragma once
// For components whose work only moves or turns things for the eye (bobbing, spinning, turning to
// the camera): Open says whether that work is due this frame, that is whether the object may be
// seen by the main camera (Engine::CameraView, with its margin). Work that waits must catch up in
// one step when the gate opens, so that a seen frame is as it would have been.
//
// What is moved is named at Start (Arm): a subtree that carries a collider is simulated, and its
// gate never closes, so physics, gameplay and the event log never see a difference.
#include "engine/core/Transform.h"
#include "engine/core/ViewGate.h"
#include "engine/render/CameraView.h"

namespace Tarvex::Utility {

class VisualGate {
public:
    // `moved`: the transform the work moves; its subtree is checked for colliders once.
    void Arm(const Engine::Transform& moved);
    // `anchor` is not moved by the work; `reach` covers the object and its motion around it.
    template <class Reach>
    bool Open(Engine::World& world, const Engine::Transform& anchor, Reach&& reach) {
        return _simulated || _gate.Open(Engine::CameraView::Of(world), anchor, reach);
    }

    // With the object's own test of the view, `mayBeSeen(const Engine::Visibility&)`.
    template <class Test>
    bool OpenIf(Engine::World& world, const Engine::Transform& anchor, Test&& mayBeSeen) {
        return _simulated || _gate.OpenIf(Engine::CameraView::Of(world), anchor, mayBeSeen);
    }

private:
    Engine::ViewGate _gate;
    bool _simulated = false;
};

}  // namespace Tarvex::Utility
