#pragma once
// One finger (or the mouse, which plays a finger on the desktop) as a frame reports it.
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Engine {

enum class TouchPhase {
    Began,       // touched the screen this frame
    Moved,       // still down and moved since the previous frame
    Stationary,  // still down and did not move
    Ended,       // lifted this frame
    Canceled,    // taken away this frame by the system (focus lost, input switched off)
};

template <>
struct EnumNames<TouchPhase> {
    static constexpr std::pair<TouchPhase, const char*> values[] = {{TouchPhase::Began, "Began"},
                                                                    {TouchPhase::Moved, "Moved"},
                                                                    {TouchPhase::Stationary, "Stationary"},
                                                                    {TouchPhase::Ended, "Ended"},
                                                                    {TouchPhase::Canceled, "Canceled"}};
};

struct Touch {
    // The smallest id not held by another touch when this one began; kept until it ends.
    int fingerId = 0;
    // Pixels, origin at the bottom left of the screen, y up.
    Vector2 position{0};
    // Movement since the previous frame, in pixels (zero in the frame it began).
    Vector2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;

    bool IsDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

}  // namespace Engine
