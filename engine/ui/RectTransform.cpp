/*
 * Turns anchors, pivot and sizeDelta into rectangles and into the Transform's local position.
 * Rectangles are not stored: rect() climbs through ParentRect() until it meets a root canvas or a
 * parent without a RectTransform. Placement does keep state: the last anchor reference, against
 * which later layouts shift the element and the anchored position is read back.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

Vector2 RectTransform::AnchoredPosition() const { return _placed ? LocalXY() - _anchorReference : _anchoredPosition; }

void RectTransform::SetAnchoredPosition(Vector2 position) {
    if (_placed)
        SetLocalXY(_anchorReference + position);
    else
        _anchoredPosition = position;
}

// A root canvas ends the climb: its size replaces the anchors, which have no say there.
Rect RectTransform::rect() const {
    if (const Canvas* canvas = RootCanvasHere()) {
        Vector2 size = canvas->Size();
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    AnchorSpan span = Span(parentRect);
    // In a 400 wide parent, anchors 0 and 1 with sizeDelta -20 give 380; a pivot of 0.5 then puts
    // the left edge at -190.
    Vector2 size = span.max - span.min + sizeDelta;
    Vector2 min = -pivot * size;
    return {min.x, min.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::ParentRect() const {
    Transform* parent = transform().Parent();
    if (!parent) return {};
    const RectTransform* rect = parent->gameObject().GetComponent<RectTransform>();
    return rect ? rect->rect() : Rect{};
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, const Camera* camera, Vector2& local) const {
    // Without a camera the ray starts at the pixel itself and runs straight forward, as the
    // overlay's world is the screen.
    Vector3 origin{screen.x, screen.y, 0}, direction = Math::kForward;
    if (camera) {
        origin = camera->transform().Position();
        direction = Math::Normalize(camera->ScreenToWorldPoint({screen.x, screen.y, 1}) - origin);
    }
    Vector3 normal = transform().Forward(), point = transform().Position();
    float facing = glm::dot(direction, normal);
    // A ray parallel to the plane would make the division below blow up.
    if (std::abs(facing) < 1e-6f) return false;
    float distance = glm::dot(point - origin, normal) / facing;
    // An overlay has no viewpoint to be behind, so a negative distance is accepted there.
    if (camera && distance < 0) return false;
    Vector3 hit = transform().InverseTransformPoint(origin + direction * distance);
    local = {hit.x, hit.y};
    return true;
}

void RectTransform::Awake() {
    UiSystem::MarkLayoutChanged(world());
    UpdateLayout();
}

void RectTransform::OnDestroy() { UiSystem::MarkLayoutChanged(world()); }

void RectTransform::UpdateLayout() {
    if (!RootCanvasHere()) UpdateLayout(ParentRect());  // a root canvas places its own object
}

Rect RectTransform::UpdateLayout(const Rect& parentRect) {
    AnchorSpan span = Span(parentRect);
    Vector2 reference = span.min + (span.max - span.min) * pivot;
    // The first placement overwrites the local x and y; later ones add just the reference's
    // movement, so a tween's offset survives. If the reference goes from 100 to 150, a local x of
    // 110 becomes 160 and the anchored position stays 10.
    if (!_placed) {
        SetLocalXY(reference + _anchoredPosition);
        _placed = true;
    } else if (reference != _anchorReference) {
        SetLocalXY(LocalXY() + reference - _anchorReference);
    }
    // Stored after the move, which needs the old reference for its difference.
    _anchorReference = reference;
    return RectIn(parentRect);
}

RectTransform::AnchorSpan RectTransform::Span(const Rect& parent) const {
    Vector2 min = anchorMin, max = anchorMax;
    if (fitSafeArea) {
        const UiSystem* ui = world().TryGet<UiSystem>();
        const Screen& screen = Screen::Of(world());
        Vector2 size(screen.Width(), screen.Height());
        Rect safe = ui ? ui->SafeArea(size) : Rect{0, 0, size.x, size.y};
        // Dividing by the screen size turns pixels into shares: a safe area from 100 to 900 on a
        // 1000 pixel wide screen acts as anchors 0.1 and 0.9.
        min = safe.Min() / size;
        max = safe.Max() / size;
    }
    return {parent.Min() + min * parent.Size(), parent.Min() + max * parent.Size()};
}

const Canvas* RectTransform::RootCanvasHere() const {
    const Canvas* canvas = gameObject().GetComponent<Canvas>();
    return canvas && canvas->IsRoot() ? canvas : nullptr;
}

Vector2 RectTransform::LocalXY() const {
    Vector3 p = transform().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetLocalXY(Vector2 xy) {
    Vector3 p = transform().LocalPosition();
    transform().SetLocalPosition({xy.x, xy.y, p.z});
}

}  // namespace Engine
