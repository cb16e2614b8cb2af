#pragma once
// Where an interface element sits in its parent's rectangle.
//
// The anchors (anchorMin, anchorMax) are points of the parent's rectangle as shares of its size:
// equal anchors pin the element to one point, different ones stretch it with the parent. The
// element's size is the anchors' span plus sizeDelta; its pivot (a share of its own size) sits at
// the anchor reference point (the anchors' span at the pivot's share) plus the anchored position.
// With fitSafeArea the anchors are the screen's safe area instead (as a share of the parent, which
// is exact for an element whose parent covers the screen, the usual case).
//
// The object's Transform carries the result: its local position is the pivot's position in the
// parent's local space (origin at the parent's pivot), so tweens and scripts that move the local
// position move the element, and the anchored position reads the move back. When the parent's
// rectangle changes (a rotation, a new window size, a tweened size) the interface's layout pass
// keeps the anchored position and moves the local position. The anchored position given in scene
// data is applied when the element is first placed (at Awake); the transform's own x and y are
// replaced then, its z is kept.
//
// Rectangles are computed from the chain of parents when asked, in the element's local space
// (the pivot at the origin); an object without a RectTransform counts as an empty rectangle at its
// origin. The root canvas's rectangle is the canvas's size.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Camera;
class Canvas;

class RectTransform final : public Script<RectTransform> {
public:
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 sizeDelta{100, 100};
    bool fitSafeArea = false;

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // This element's rectangle in its local space.
    Rect rect() const;
    Vector2 Size() const { return rect().Size(); }
    // World-space corners: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners() const;
    // The rectangle of the parent object, in the parent's local space.
    Rect ParentRect() const;
    // The point of this element's plane under a screen pixel, in its local space, seen through
    // `camera` (nullptr for an overlay canvas, whose world is the screen). False when the plane
    // is seen edge-on or lies behind the camera.
    bool ScreenPointToLocalPoint(Vector2 screen, const Camera* camera, Vector2& local) const;

    // Places the element on first call, then keeps its anchored position as the parent's
    // rectangle changes.
    void UpdateLayout();
    // The same, for the layout pass, which walks top down and knows the parent's rectangle;
    // returns this element's rectangle.
    Rect UpdateLayout(const Rect& parentRect);

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("anchorMin", anchorMin);
        v.Field("anchorMax", anchorMax);
        v.Field("pivot", pivot);
        v.Field("anchoredPosition", _anchoredPosition);
        v.Field("sizeDelta", sizeDelta);
        v.Field("fitSafeArea", fitSafeArea);
        v.Handler("SetAnchoredPosition", &RectTransform::SetAnchoredPosition);
    }

protected:
    // A new or destroyed element changes the layout of its canvas in ways its fields do not show.
    void Awake() override;
    void OnDestroy() override;

private:
    struct AnchorSpan {
        Vector2 min, max;  // in the parent's local space
    };
    AnchorSpan Span(const Rect& parentRect) const;
    Rect RectIn(const Rect& parentRect) const;
    // The canvas whose rectangle this is, when this is a root canvas's own object.
    const Canvas* RootCanvasHere() const;
    Vector2 LocalXY() const;
    void SetLocalXY(Vector2 xy);

    Vector2 _anchoredPosition{0};  // until placed; afterwards the transform holds it
    Vector2 _anchorReference{0};   // the reference point the local position was placed from
    bool _placed = false;
};

}  // namespace Engine
