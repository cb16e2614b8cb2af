#pragma once
// Keeps an interface element over a world position: after every frame's updates it projects
// `target`'s position plus `worldOffset` through the main camera and sets the element's anchored
// position, measured from the centre of the screen in canvas units, plus `screenOffset`. The
// element's anchor is expected at the centre of its canvas. The depth is not used, so a target
// behind the camera is still placed (mirrored). Skips the frame while the target, the canvas or
// the rectangle is missing.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tarvex::Utility {

class UIScreenFromWorldTarget : public Engine::Script<UIScreenFromWorldTarget> {
public:
    Engine::Handle<Engine::Transform> target;
    Engine::Vector3 worldOffset{0};
    // x and y, canvas units.
    Engine::Vector3 screenOffset{0};
    // Before the first frame: this object's rectangle and the nearest canvas at or above it.
    Engine::Handle<Engine::RectTransform> rect;
    Engine::Handle<Engine::Canvas> canvas;
    // Kept for scene data; nothing reads it.
    Engine::Handle<Engine::Image> img;

    void SetTargetObject(Engine::Handle<Engine::GameObject> object);
    void SetTargetTransform(Engine::Handle<Engine::Transform> targetTransform);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("target", target);
        v.Field("worldOffset", worldOffset);
        v.Field("screenOffset", screenOffset);
        v.Field("rect", rect);
        v.Field("canvas", canvas);
        v.Field("img", img);
        v.Handler("SetTargetObject", &UIScreenFromWorldTarget::SetTargetObject);
        v.Handler("SetTargetTransform", &UIScreenFromWorldTarget::SetTargetTransform);
    }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Engine::Handle<Engine::Camera> cam;
};

}  // namespace Tarvex::Utility
