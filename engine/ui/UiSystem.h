#pragma once
// Face of engine/ui: game code includes the component headers (Canvas, RectTransform, Image, Text,
// Button, …); glyph atlases, text layout and the interface renderer in detail/ are the module's own.
// The interface of a world: its canvases, their layout, and the pointer events that reach their
// elements. Add it with `world.AddSystem<UiSystem>()`; canvases register themselves while enabled
// (those enabled before the system was added are found when it is added).
//
// At step 1 of every frame it samples Input (whatever the order of the two systems), lays out
// every root canvas, then sends each touch's events to the topmost raycast target under it (see
// PointerHandler for the order). The interface never takes a press away from the game: Input
// still reports every press, over a button or not.
//
// Topmost: overlay canvases above camera canvases, a higher sortingOrder above a lower one, and
// within a canvas the later graphic in hierarchy order above the earlier.
//
// The safe area is the part of the screen that no notch or rounded corner covers; the platform
// layer sets it where the device reports one, otherwise it is the whole screen.
//
// Drawing: when the world has a RenderSystem (a window), the interface makes a UiRenderer and
// hooks it into the renderer's passes at the next step 1; headless worlds draw nothing.
//
// Costs per frame: a pass of comparisons over each canvas's objects (a full layout walk of the
// canvases in which something changed) and one raycast per touch, a point-in-quad test per
// graphic (the quads are worked out again only after the layout or the view changed); nothing is
// allocated in the steady state.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;
class GameObject;
class Graphic;
class Input;
class RenderSystem;
class Text;
class UiRenderer;
class World;

class UiSystem final : public System {
public:
    UiSystem();
    ~UiSystem() override;

    void OnAdded(World& world) override;
    void OnInput(World& world) override;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // Lays out every root canvas and orders them; the renderer runs it again before drawing.
    void UpdateLayout();
    // Changes with every change to the interface that a canvas cannot see in its hierarchy's
    // poses and fields: elements made or destroyed, graphics enabled or disabled, a new safe area.
    uint64_t LayoutVersion() const { return _layoutVersion; }
    // The next layout pass lays every canvas out in full.
    void MarkLayoutChanged() { ++_layoutVersion; }
    static void MarkLayoutChanged(World& world);
    // Root canvases of active objects as of the last UpdateLayout, bottom first.
    const std::vector<Canvas*>& Canvases() const { return _ordered; }

    // Every enabled Text (those below no canvas are drawn in the 3D world).
    void AddText(Text& text);
    void RemoveText(Text& text);
    const std::vector<Text*>& Texts() const { return _texts; }

    // The topmost raycast target under a screen point, as of the last layout; nullptr for none.
    Graphic* Raycast(Vector2 screen) const;
    // This frame, the touch with this finger id is over a raycast target.
    bool IsPointerOverInterface(int fingerId) const;

    GameObject* SelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // In pixels; the whole screen unless the platform has set one.
    Rect SafeArea(Vector2 screenSize) const;
    void SetSafeArea(const Rect& pixels) {
        _safeArea = pixels;
        MarkLayoutChanged();
    }
    void ClearSafeArea() {
        _safeArea.reset();
        MarkLayoutChanged();
    }

private:
    struct Pointer {
        int fingerId = 0;
        Handle<GameObject> pressed;  // the handler object the touch pressed
        Handle<GameObject> hovered;  // the handler object under the touch
        Vector2 pressPosition{0};
        bool overInterface = false;
        bool seen = false;  // this frame
        bool done = false;  // released; dropped at the next frame
    };

    void HandleTouches(const Input& input);
    Pointer& PointerFor(int fingerId);
    void Hover(Pointer& pointer, GameObject* target, const PointerEvent& event);
    void Release(Pointer& pointer, GameObject* target, const PointerEvent& event, bool click);
    // The first object from `hit` up through its parents with a live PointerHandler.
    static GameObject* HandlerObject(GameObject* hit);
    static PointerHandler* HandlerOn(GameObject& object);
    template <class F>
    void Send(GameObject* target, const char* callback, F&& call);

    void AttachRenderer(World& world);

    World* _world = nullptr;
    RenderSystem* _renderSystem = nullptr;
    std::shared_ptr<UiRenderer> _renderer;  // the renderer's passes hold it weakly
    std::vector<Canvas*> _canvases;         // registered, in registration order
    std::vector<Text*> _texts;
    std::vector<Canvas*> _ordered;
    std::vector<Pointer> _pointers;
    Handle<GameObject> _selected;
    std::optional<Rect> _safeArea;
    uint64_t _layoutVersion = 0;
};

}  // namespace Engine
