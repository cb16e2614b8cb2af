/*
 * Start caches the camera, rectangle and canvas; LateUpdate then uses them to turn the target's
 * screen point into an anchored position.
 */
#include "game/utility/UIScreenFromWorldTarget.h"

#include "engine/core/World.h"

namespace Tarvex::Utility {

using namespace Engine;

void UIScreenFromWorldTarget::Start() {
    cam = Camera::Main(world());
    rect = GetComponent<RectTransform>();
    canvas = GetComponentInParent<Canvas>();
}

void UIScreenFromWorldTarget::SetTargetObject(Handle<GameObject> object) { target = &object->transform(); }

void UIScreenFromWorldTarget::SetTargetTransform(Handle<Transform> targetTransform) { target = targetTransform; }

void UIScreenFromWorldTarget::LateUpdate() {
    if (!target || !canvas || !rect) return;
    Vector3 p = cam->WorldToScreenPoint(target->Position() + worldOffset);
    float s = canvas->ScaleFactor();
    float w = static_cast<float>(cam->PixelWidth()), h = static_cast<float>(cam->PixelHeight());
    // Pixels from the screen centre become canvas units: p.x 1200 with w 1600 and s 2 gives (1200
    // - 800) / 2 = 200, before screenOffset.
    rect->SetAnchoredPosition({(p.x - w * 0.5f) / s + screenOffset.x, (p.y - h * 0.5f) / s + screenOffset.y});
}

}  // namespace Tarvex::Utility
