#pragma once
// The root of an interface: everything below a Canvas is laid out in its rectangle and drawn by
// it. An overlay canvas is drawn over the finished frame; a camera canvas stands in front of its
// camera at planeDistance, facing it and covering its view, and is drawn with the 3D scene (a
// camera canvas without an enabled camera is drawn as an overlay).
//
// The canvas's size is the screen's divided by the scale factor. ScaleWithScreenSize fits
// referenceResolution (1080 x 1920 portrait by default): matchWidthOrHeight 0 fits the width, 1
// the height, values between mix the two on a logarithmic scale. screenMatchMode Expand instead
// takes the smaller of the two fits, so the whole reference rectangle is always on the screen
// (the canvas grows in the other direction). ConstantPixelSize uses scaleFactor as it stands.
//
// The layout is kept while nothing it reads has changed: the canvas's settings and the screen,
// the interface's layout mark (elements made or destroyed, graphics enabled or disabled, a new
// safe area) and what the canvas's LayoutRecord holds (the objects below, their poses and their
// RectTransforms' fields). A frame that changes none of it costs a pass of comparisons; one in
// which only objects below the canvas moved reads their matrices again; any other change lays
// the canvas out in full. A camera canvas is laid out in full every frame, as its camera may
// have moved.
//
// Only a canvas with no canvas above it is a root: nested canvases are laid out and drawn as part
// of their root. The layout pass places the root's own object in world space (overlay: one unit
// per screen pixel, origin at the bottom left; camera: in front of the camera), so keep it at the
// scene root or under unscaled, unrotated parents.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"
#include "engine/ui/detail/LayoutRecord.h"

namespace Engine {

class GameObject;
class Graphic;
class Transform;
class UiSystem;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class CanvasScreenMatchMode { MatchWidthOrHeight, Expand };

template <>
struct EnumNames<RenderMode> {
    static constexpr std::pair<RenderMode, const char*> values[] = {
        {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"}, {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}};
};
template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr std::pair<CanvasScaleMode, const char*> values[] = {
        {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};
template <>
struct EnumNames<CanvasScreenMatchMode> {
    static constexpr std::pair<CanvasScreenMatchMode, const char*> values[] = {
        {CanvasScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"}, {CanvasScreenMatchMode::Expand, "Expand"}};
};

// A graphic as the last layout pass found it: its object's local-to-world matrix and its
// rectangle in local space.
struct LaidOutGraphic {
    Graphic* graphic;
    Matrix4 localToWorld;
    Rect rect;
};

// Where a listed graphic's rectangle is drawn on the screen, for hit tests: its corners in screen
// pixels (bottom left, top left, top right, bottom right), unless it is not drawn (an empty
// rectangle, a corner behind the eye).
struct ScreenQuad {
    bool drawn = false;
    Vector2 corners[4];
};

class Canvas final : public Script<Canvas> {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;
    float planeDistance = 100;
    // Higher draws later, on top, and is hit first.
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    CanvasScreenMatchMode screenMatchMode = CanvasScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // Canvas units.
    Vector2 Size() const;
    bool IsRoot() const;
    // The camera that draws this canvas; nullptr when it is drawn as an overlay.
    Camera* DrawingCamera() const;
    // The screen pixel at which a world point in front of the eye is drawn (an overlay's world
    // is the screen).
    Vector2 WorldToScreen(const Vector3& world) const;
    // The same as a matrix: screen = (m * p).xy / (m * p).w, with w <= 0 behind the eye.
    Matrix4 WorldToScreenMatrix() const;

    // Places the canvas, keeps its elements' anchored positions and lists its graphics, unless
    // nothing they depend on changed since the last time. The interface runs it for every root
    // canvas before it handles the pointer and before it draws.
    void UpdateLayout();
    // How many times UpdateLayout laid the canvas out in full.
    long long FullLayouts() const { return _fullLayouts; }
    // The active graphics below this canvas as of the last UpdateLayout, in draw order (the last
    // is on top).
    const std::vector<LaidOutGraphic>& Graphics() const { return _graphics; }
    // The screen quads of Graphics(), index for index, through `worldToScreen`
    // (WorldToScreenMatrix()); kept while the list and the matrix stay as they were, so a finger
    // held over an unchanged interface costs one compare of the matrix per frame.
    const std::vector<ScreenQuad>& ScreenQuads(const Matrix4& worldToScreen) const;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("renderMode", renderMode);
        v.Field("worldCamera", worldCamera);
        v.Field("planeDistance", planeDistance);
        v.Field("sortingOrder", sortingOrder);
        v.Field("scaleMode", scaleMode);
        v.Field("referenceResolution", referenceResolution);
        v.Field("screenMatchMode", screenMatchMode);
        v.Field("matchWidthOrHeight", matchWidthOrHeight);
        v.Field("scaleFactor", scaleFactor);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // What a root canvas's layout reads besides the hierarchy below it.
    struct LayoutKey {
        bool reusable = false;  // false: lay out in full whatever the rest says
        const UiSystem* ui = nullptr;
        uint64_t uiVersion = 0;
        Vector2 screen{0};
        RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
        CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
        Vector2 referenceResolution{0};
        CanvasScreenMatchMode screenMatchMode = CanvasScreenMatchMode::MatchWidthOrHeight;
        float matchWidthOrHeight = 0;
        float scaleFactor = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey KeyNow() const;
    void LayOutInFull();
    void Place();
    void LayOut(Transform& node, const Rect& rect);
    void LayOutChildren(Transform& node, const Rect& rect);
    // Lists the object's enabled graphics (when it may have some) and records it.
    void ListAndRecord(const Transform& node, const Rect& rect, bool hasGraphic);
    Vector2 ScreenSize() const;

    std::vector<LaidOutGraphic> _graphics;
    mutable std::vector<ScreenQuad> _quads;
    mutable Matrix4 _quadsThrough{1};
    mutable bool _quadsStale = true;  // set by every change of _graphics
    LayoutKey _laidOutWith;
    LayoutRecord _record;
    long long _fullLayouts = 0;
};

}  // namespace Engine
