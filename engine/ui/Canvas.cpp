#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

float Canvas::ScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    Vector2 screen = ScreenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Mixing in log space keeps a half-way match fair: twice as wide and half as tall gives 1.
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    if (screenMatchMode == CanvasScreenMatchMode::Expand) return std::exp2(std::min(logWidth, logHeight));
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

bool Canvas::IsRoot() const {
    for (Transform* t = transform().Parent(); t; t = t->Parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Camera* Canvas::DrawingCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* camera = worldCamera.Get();
    return camera && camera->IsActiveAndEnabled() ? camera : nullptr;
}

Vector2 Canvas::WorldToScreen(const Vector3& world) const {
    Vector4 p = WorldToScreenMatrix() * Vector4(world, 1);
    return Vector2(p) / p.w;
}

Matrix4 Canvas::WorldToScreenMatrix() const {
    Camera* camera = DrawingCamera();
    if (!camera) return Matrix4(1);
    Vector2 screen = ScreenSize() * 0.5f;  // clip space -1..1 to pixels
    Matrix4 toPixels = glm::translate(Matrix4(1), Vector3(screen, 0)) * glm::scale(Matrix4(1), Vector3(screen, 1));
    return toPixels * camera->ViewProjectionMatrix();
}

void Canvas::UpdateLayout() {
    if (!IsRoot()) {
        _graphics.clear();
        _quadsStale = true;
        _record.Clear();
        return;
    }
    LayoutKey key = KeyNow();
    LayoutRecord::Change change = key.reusable && key == _laidOutWith
                                      ? _record.Compare(transform(), world().HierarchyVersion())
                                      : LayoutRecord::Change::Other;
    if (change == LayoutRecord::Change::Moved) {
        // The same rectangles and graphics: only the matrices of what moved are new.
        _record.ForEachMoved([&](const Transform& node, size_t first, size_t count) {
            Matrix4 toWorld = node.LocalToWorldMatrix();
            for (size_t i = first; i < first + count; ++i) _graphics[i].localToWorld = toWorld;
        });
        _quadsStale = true;
    } else if (change == LayoutRecord::Change::Other) {
        LayOutInFull();
        _laidOutWith = key;
    }
}

Canvas::LayoutKey Canvas::KeyNow() const {
    const UiSystem* ui = world().TryGet<UiSystem>();
    // Without the interface nobody marks changes; a drawing camera may move unseen.
    if (!ui || DrawingCamera()) return {};
    return {.reusable = true,
            .ui = ui,
            .uiVersion = ui->LayoutVersion(),
            .screen = ScreenSize(),
            .renderMode = renderMode,
            .scaleMode = scaleMode,
            .referenceResolution = referenceResolution,
            .screenMatchMode = screenMatchMode,
            .matchWidthOrHeight = matchWidthOrHeight,
            .scaleFactor = scaleFactor};
}

void Canvas::LayOutInFull() {
    ++_fullLayouts;
    uint64_t hierarchy = world().HierarchyVersion();
    _graphics.clear();
    _quadsStale = true;
    _record.Clear();
    Place();
    const RectTransform* rect = GetComponent<RectTransform>();
    if (rect) _record.AddRect(*rect);
    Rect own = rect ? rect->rect() : Rect{};
    ListAndRecord(transform(), own, true);
    LayOutChildren(transform(), own);
    _record.Finish(hierarchy);
    // Room for the quads of every graphic now, while laying out: the first touch reads them.
    _quads.reserve(_graphics.capacity());
}

// Writes only what differs, so that an unchanged canvas leaves the poses below it as they were.
void Canvas::Place() {
    const RectTransform* rect = GetComponent<RectTransform>();
    Vector2 pivot = rect ? rect->pivot : Vector2(0.5f);
    Vector2 screen = ScreenSize();
    float scale = ScaleFactor();
    Vector3 position{pivot * screen, 0}, localScale{scale, scale, 1};
    Quaternion rotation = Math::Identity();
    if (Camera* camera = DrawingCamera()) {
        // One canvas unit covers `scale` screen pixels at the plane's distance.
        float worldPerPixel = 2 * planeDistance * std::tan(camera->FieldOfView() * 0.5f * Math::kDegToRad) / screen.y;
        position = camera->ScreenToWorldPoint({position.x, position.y, planeDistance});
        rotation = camera->transform().Rotation();
        localScale = Vector3(worldPerPixel * scale);
    }
    Transform& t = transform();
    // At the scene root the world values are the local ones, as the setters would store them.
    if (t.Parent() || t.LocalPosition() != position || t.LocalRotation() != rotation)
        t.SetPositionAndRotation(position, rotation);
    if (t.LocalScale() != localScale) t.SetLocalScale(localScale);
}

namespace {

ScreenQuad QuadOf(const LaidOutGraphic& g, const Matrix4& worldToScreen) {
    const Rect& r = g.rect;
    if (r.width <= 0 || r.height <= 0) return {};
    Matrix4 m = worldToScreen * g.localToWorld;
    const Vector2 corners[4] = {r.Min(), {r.xMin(), r.yMax()}, r.Max(), {r.xMax(), r.yMin()}};
    ScreenQuad quad;
    for (int i = 0; i < 4; ++i) {
        Vector4 p = m * Vector4(corners[i], 0, 1);
        if (p.w <= 0) return {};  // behind the eye
        quad.corners[i] = Vector2(p) / p.w;
    }
    quad.drawn = true;
    return quad;
}

}  // namespace

const std::vector<ScreenQuad>& Canvas::ScreenQuads(const Matrix4& worldToScreen) const {
    if (_quadsStale || _quadsThrough != worldToScreen) {
        _quads.clear();
        for (const LaidOutGraphic& g : _graphics) _quads.push_back(QuadOf(g, worldToScreen));
        _quadsThrough = worldToScreen;
        _quadsStale = false;
    }
    return _quads;
}

namespace {

// The interface's own classes are final, so a cast answers an exact type match. FastCast keeps
// the walk off dynamic_cast and off type_info's ==, which compares type names with strcmp on
// every miss, for every component of every element.
bool IsGraphic(const Component& component) { return FastCast<Image>(&component) || FastCast<Text>(&component); }

}  // namespace

void Canvas::LayOut(Transform& node, const Rect& parentRect) {
    GameObject& object = node.gameObject();
    if (!object.ActiveSelf()) {
        _record.AddInactive(node);
        return;
    }
    Rect own;
    bool hasGraphic = false;
    for (auto& component : object.Components()) {
        if (auto* rect = FastCast<RectTransform>(component.get())) {
            own = rect->UpdateLayout(parentRect);
            _record.AddRect(*rect);
        }
        hasGraphic = hasGraphic || IsGraphic(*component);
    }
    ListAndRecord(node, own, hasGraphic);
    LayOutChildren(node, own);
}

// After the layout moved the object. Its cached matrix is the product of the parent's and the
// local one, as a walk would multiply them; reading it also lets the pose version report the next
// move.
void Canvas::ListAndRecord(const Transform& node, const Rect& rect, bool hasGraphic) {
    Matrix4 toWorld = node.LocalToWorldMatrix();
    size_t first = _graphics.size();
    if (hasGraphic)
        for (auto& component : node.gameObject().Components())
            if (IsGraphic(*component))
                if (auto& graphic = static_cast<Graphic&>(*component); graphic.IsActiveAndEnabled())
                    _graphics.push_back({&graphic, toWorld, rect});
    _record.AddNode(node, first, _graphics.size() - first);
}

void Canvas::LayOutChildren(Transform& node, const Rect& rect) {
    for (Transform* child : node.Children()) LayOut(*child, rect);
}

Vector2 Canvas::ScreenSize() const {
    const Screen& screen = Screen::Of(world());
    return {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

void Canvas::OnEnable() {
    _record.Clear();
    if (UiSystem* ui = world().TryGet<UiSystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
    _record.Clear();
    if (UiSystem* ui = world().TryGet<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace Engine
