#pragma once
// What a component implements to receive the pointer from the interface (Button does). The
// interface sends each touch's events to the first object, from the topmost raycast target under
// the touch up through its parents, that has an active and enabled component implementing this.
//
// Order for one touch: Enter and Down when it begins; Enter and Exit as it moves on and off; Up,
// then Click when it is lifted over the object it pressed, then Exit. A canceled touch gets Up and
// Exit, never Click. Pressing selects the pressed object when it is selectable, and deselects the
// previous selection otherwise. Every call runs inside the engine's error boundary.
#include "engine/core/Math.h"

namespace Engine {

struct PointerEvent {
    int fingerId = 0;
    Vector2 position{0};       // pixels from the bottom left
    Vector2 pressPosition{0};  // where the touch began
    Vector2 delta{0};          // since the previous frame
};

class PointerHandler {
public:
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // Whether a press makes this the selected object.
    virtual bool IsSelectable() const { return false; }
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
    PointerHandler& operator=(const PointerHandler&) = default;
    virtual ~PointerHandler() = default;
};

}  // namespace Engine
