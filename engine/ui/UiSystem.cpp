/*
 * Runs the interface's part of a frame: it attaches drawing to the render system, lays out the
 * canvases, then turns touches into pointer callbacks. UpdateLayout builds _ordered, the root
 * canvases from bottom to top, and Raycast walks it backwards to find the topmost graphic under a
 * touch. HandleTouches keeps a Pointer per finger across frames, with the object it pressed and
 * the one it hovers, and Hover and Release turn changes of these into callbacks through Send.
 * Canvases and texts are held as plain pointers, so they must be removed before they are
 * destroyed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/detail/UiRenderer.h"

namespace Engine {

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Inside or on the edge of the convex quad q, whichever way round it winds. A quad drawn with no
// area (an element scaled to zero, seen edge-on) contains nothing.
bool InQuad(Vector2 p, const Vector2 (&q)[4]) {
    // The cross product of the diagonals is twice the signed area: for a unit square, (1, 1) and
    // (-1, 1) give 2. Without this check a quad collapsed to a point would give zero for each side
    // and so contain every p.
    if (std::abs(Cross(q[2] - q[0], q[3] - q[1])) < 1e-6f) return false;
    bool anyPositive = false, anyNegative = false;
    for (int i = 0; i < 4; ++i) {
        float side = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
        anyPositive = anyPositive || side > 0;
        anyNegative = anyNegative || side < 0;
    }
    return !(anyPositive && anyNegative);
}

// Bottom first: camera canvases under overlays, then by sorting order, then by registration.
bool DrawsBelow(const Canvas& a, const Canvas& b) {
    bool aOverlay = a.DrawingCamera() == nullptr, bOverlay = b.DrawingCamera() == nullptr;
    if (aOverlay != bOverlay) return !aOverlay;
    return a.sortingOrder < b.sortingOrder;
}

}  // namespace

// Room for every finger a phone tracks at once: the first touch of a level allocates nothing.
UiSystem::UiSystem() { _pointers.reserve(10); }
UiSystem::~UiSystem() = default;

// Catches up with canvases and texts enabled before this system joined the world; AddCanvas and
// AddText ignore ones already listed.
void UiSystem::OnAdded(World& world) {
    _world = &world;
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>())
        if (canvas->IsActiveAndEnabled()) AddCanvas(*canvas);
    for (Text* text : world.FindObjectsOfType<Text>())
        if (text->IsActiveAndEnabled()) AddText(*text);
}

// Touches are sampled before the layout and handled after it, so Raycast tests this frame's
// positions against this frame's rectangles.
void UiSystem::OnInput(World& world) {
    AttachRenderer(world);
    Input* input = world.TryGet<Input>();
    if (input) input->Sample(world);
    UpdateLayout();
    if (input) HandleTouches(*input);
}

void UiSystem::MarkLayoutChanged(World& world) {
    if (UiSystem* ui = world.TryGet<UiSystem>()) ui->MarkLayoutChanged();
}

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
}

// Also leaves _ordered, which Raycast would otherwise go on reading until the next UpdateLayout.
void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(_canvases, &canvas);
    std::erase(_ordered, &canvas);
}

void UiSystem::AddText(Text& text) {
    if (std::find(_texts.begin(), _texts.end(), &text) == _texts.end()) _texts.push_back(&text);
}

void UiSystem::RemoveText(Text& text) { std::erase(_texts, &text); }

void UiSystem::AttachRenderer(World& world) {
    RenderSystem* render = world.TryGet<RenderSystem>();
    const ShaderRegistry* shaders = world.TryGet<ShaderRegistry>();
    // Runs on each OnInput, so it returns once the passes are on this render system; while either
    // system is absent it waits for a later call.
    if (!render || !shaders || render == _renderSystem) return;
    _renderSystem = render;
    _renderer = std::make_shared<UiRenderer>(*this, *shaders);
    // The passes hold a weak pointer, so a pass left in a render system does nothing once its
    // renderer is gone.
    std::weak_ptr<UiRenderer> weak = _renderer;
    render->AddCameraPass([weak](RenderContext& context) {
        if (auto renderer = weak.lock()) renderer->DrawCameraPass(context);
    });
    render->AddOverlayPass([weak](RenderContext& context) {
        if (auto renderer = weak.lock()) renderer->DrawOverlayPass(context);
    });
}

void UiSystem::UpdateLayout() {
    _ordered.clear();
    for (Canvas* canvas : _canvases) {
        if (!canvas->IsRoot()) continue;
        canvas->UpdateLayout();
        // Insertion keeps equal canvases in registration order and allocates nothing.
        auto at = std::find_if(_ordered.begin(), _ordered.end(), [&](Canvas* c) { return DrawsBelow(*canvas, *c); });
        // With overlays of order 0 and 2 listed, one of order 1 goes before the 2, and another 2
        // goes after it.
        _ordered.insert(at, canvas);
    }
}

Graphic* UiSystem::Raycast(Vector2 screen) const {
    for (auto canvas = _ordered.rbegin(); canvas != _ordered.rend(); ++canvas) {
        const std::vector<LaidOutGraphic>& graphics = (*canvas)->Graphics();
        // quads[i] belongs to graphics[i]; counting down from the end tries the graphics drawn
        // last first.
        const std::vector<ScreenQuad>& quads = (*canvas)->ScreenQuads((*canvas)->WorldToScreenMatrix());
        for (size_t i = graphics.size(); i-- > 0;) {
            Graphic* graphic = graphics[i].graphic;
            if (graphic->raycastTarget && graphic->IsActiveAndEnabled() && quads[i].drawn &&
                InQuad(screen, quads[i].corners))
                return graphic;
        }
    }
    return nullptr;
}

bool UiSystem::IsPointerOverInterface(int fingerId) const {
    for (const Pointer& p : _pointers)
        if (p.fingerId == fingerId) return p.overInterface;
    return false;
}

void UiSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = _selected.Get();
    if (old == object) return;
    // Set before the callbacks, so a handler that selects the same object again returns early
    // instead of recursing.
    _selected = object;
    Send(old, "OnDeselect", [](PointerHandler& h) { h.OnDeselect(); });
    Send(object, "OnSelect", [](PointerHandler& h) { h.OnSelect(); });
}

Rect UiSystem::SafeArea(Vector2 screenSize) const {
    Rect screen{0, 0, screenSize.x, screenSize.y};
    if (!_safeArea) return screen;
    Vector2 min = glm::clamp(_safeArea->Min(), screen.Min(), screen.Max());
    // Clamping max to at least min keeps the size from going negative: on a screen 100 wide, an
    // area from 120 to 150 becomes 100 to 100.
    Vector2 max = glm::clamp(_safeArea->Max(), min, screen.Max());
    return Rect::MinMax(min, max);
}

void UiSystem::HandleTouches(const Input& input) {
    std::erase_if(_pointers, [](const Pointer& p) { return p.done; });  // kept a frame for queries
    for (Pointer& p : _pointers) p.seen = false;
    for (const Touch& touch : input.Touches()) {
        Graphic* hit = Raycast(touch.position);
        GameObject* target = HandlerObject(hit ? &hit->gameObject() : nullptr);
        Pointer& p = PointerFor(touch.fingerId);
        p.seen = true;
        p.overInterface = hit != nullptr;
        if (touch.phase == TouchPhase::Began) p.pressPosition = touch.position;
        PointerEvent event{touch.fingerId, touch.position, p.pressPosition, touch.deltaPosition};
        switch (touch.phase) {
            case TouchPhase::Began: {
                if (p.pressed || p.hovered) {  // a touch of this id vanished unseen: let it go first
                    Release(p, nullptr, event, false);
                    // Release marked the entry done; the new touch goes on using it, so it must
                    // not be dropped next frame.
                    p.done = false;
                }
                Hover(p, target, event);
                PointerHandler* handler = target ? HandlerOn(*target) : nullptr;
                SetSelectedGameObject(handler && handler->IsSelectable() ? target : nullptr);
                p.pressed = target;
                Send(target, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(event); });
                break;
            }
            case TouchPhase::Moved:
            // Moving leaves pressed alone, so a finger that slides off its object and back can
            // still click it.
            case TouchPhase::Stationary: Hover(p, target, event); break;
            case TouchPhase::Ended: Release(p, target, event, true); break;
            case TouchPhase::Canceled: Release(p, nullptr, event, false); break;
        }
    }
    // A touch that vanished without ending (the input source was replaced) lets go quietly.
    for (Pointer& p : _pointers)
        if (!p.seen && !p.done) Release(p, nullptr, {p.fingerId, p.pressPosition, p.pressPosition, Vector2(0)}, false);
}

UiSystem::Pointer& UiSystem::PointerFor(int fingerId) {
    for (Pointer& p : _pointers)
        if (p.fingerId == fingerId) return p;
    _pointers.push_back({});
    _pointers.back().fingerId = fingerId;
    return _pointers.back();
}

void UiSystem::Hover(Pointer& pointer, GameObject* target, const PointerEvent& event) {
    GameObject* old = pointer.hovered.Get();
    if (old == target) return;
    pointer.hovered = target;
    Send(old, "OnPointerExit", [&](PointerHandler& h) { h.OnPointerExit(event); });
    Send(target, "OnPointerEnter", [&](PointerHandler& h) { h.OnPointerEnter(event); });
}

// A finger that pressed A and lifts over B gives A an Up but no Click; target serves only for that
// comparison, so B gets no Enter here.
void UiSystem::Release(Pointer& pointer, GameObject* target, const PointerEvent& event, bool click) {
    GameObject* pressed = pointer.pressed.Get();
    pointer.pressed.Reset();
    Send(pressed, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(event); });
    if (click && pressed && pressed == target)
        Send(pressed, "OnPointerClick", [&](PointerHandler& h) { h.OnPointerClick(event); });
    Hover(pointer, nullptr, event);
    pointer.done = true;
}

GameObject* UiSystem::HandlerObject(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent())
        if (HandlerOn(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// A handler that is not a Behaviour has no enabled state to test and counts as enabled. With
// several on one object, the first in component order gets the events.
PointerHandler* UiSystem::HandlerOn(GameObject& object) {
    if (!object.ActiveInHierarchy()) return nullptr;
    for (auto& component : object.Components()) {
        auto* handler = dynamic_cast<PointerHandler*>(component.get());
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (handler && (!behaviour || behaviour->IsActiveAndEnabled())) return handler;
    }
    return nullptr;
}

template <class F>
void UiSystem::Send(GameObject* target, const char* callback, F&& call) {
    // The handler is looked up anew for each callback, so a component disabled between Down and Up
    // does not get the Up.
    PointerHandler* handler = target ? HandlerOn(*target) : nullptr;
    if (!handler) return;
    _world->Guard(dynamic_cast<Component*>(handler), callback, [&] { call(*handler); });
}

}  // namespace Engine
