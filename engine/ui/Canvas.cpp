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
    _graphics.clear();
    if (!IsRoot()) return;
    Place();
    const RectTransform* rect = GetComponent<RectTransform>();
    Rect own = rect ? rect->rect() : Rect{};
    Matrix4 toWorld = transform().LocalToWorldMatrix();
    AddGraphics(gameObject(), toWorld, own);
    LayOutChildren(transform(), own, toWorld);
}

void Canvas::Place() {
    const RectTransform* rect = GetComponent<RectTransform>();
    Vector2 pivot = rect ? rect->pivot : Vector2(0.5f);
    Vector2 screen = ScreenSize();
    float scale = ScaleFactor();
    Transform& t = transform();
    if (Camera* camera = DrawingCamera()) {
        // One canvas unit covers `scale` screen pixels at the plane's distance.
        float worldPerPixel = 2 * planeDistance * std::tan(camera->FieldOfView() * 0.5f * Math::kDegToRad) / screen.y;
        Vector2 origin = pivot * screen;
        t.SetPositionAndRotation(camera->ScreenToWorldPoint({origin.x, origin.y, planeDistance}),
                                 camera->transform().Rotation());
        t.SetLocalScale(Vector3(worldPerPixel * scale));
        return;
    }
    Vector2 origin = pivot * screen;
    t.SetPositionAndRotation({origin.x, origin.y, 0}, Math::Identity());
    t.SetLocalScale({scale, scale, 1});
}

namespace {

// The interface's own classes are final, so a cast answers an exact type match. FastCast keeps
// the walk off dynamic_cast and off type_info's ==, which compares type names with strcmp on
// every miss, for every component of every element.
bool IsGraphic(const Component& component) {
    return FastCast<Image>(&component) || FastCast<Text>(&component);
}

}  // namespace

void Canvas::LayOut(Transform& node, const Rect& parentRect, const Matrix4& parentToWorld) {
    GameObject& object = node.gameObject();
    if (!object.ActiveSelf()) return;
    Rect own;
    bool hasGraphic = false;
    for (auto& component : object.Components()) {
        if (auto* rect = FastCast<RectTransform>(component.get())) own = rect->UpdateLayout(parentRect);
        hasGraphic = hasGraphic || IsGraphic(*component);
    }
    Matrix4 toWorld = parentToWorld * node.LocalMatrix();  // after the layout moved it
    if (hasGraphic) AddGraphics(object, toWorld, own);
    LayOutChildren(node, own, toWorld);
}

void Canvas::AddGraphics(GameObject& object, const Matrix4& toWorld, const Rect& rect) {
    for (auto& component : object.Components())
        if (IsGraphic(*component))
            if (auto& graphic = static_cast<Graphic&>(*component); graphic.IsActiveAndEnabled())
                _graphics.push_back({&graphic, toWorld, rect});
}

void Canvas::LayOutChildren(Transform& node, const Rect& rect, const Matrix4& localToWorld) {
    for (Transform* child : node.Children()) LayOut(*child, rect, localToWorld);
}

Vector2 Canvas::ScreenSize() const {
    const Screen& screen = Screen::Of(world());
    return {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

void Canvas::OnEnable() {
    if (UiSystem* ui = world().TryGet<UiSystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = world().TryGet<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace Engine
