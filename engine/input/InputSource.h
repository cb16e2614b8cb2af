#pragma once
// Where the pointers of a frame come from: the device (DeviceInput) or a script (ScriptedInput).
// Input asks its source once per frame, at step 1, to feed the frame's presses, moves and
// releases into a PointerTracker, and then for the keys pressed in that frame.
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/detail/PointerTracker.h"

union SDL_Event;

namespace Engine {

// What a source may know about the frame it samples.
struct InputFrame {
    long long frame = 0;    // the world's frame count; the first frame is 1
    double realTime = 0;    // real seconds since the world started, at this frame
    Vector2 screenSize{0};  // pixels
};

class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Sample(const InputFrame& frame, PointerTracker& pointers) = 0;
    // Appends the SDL scancodes of the keys that went down in this frame (the desktop's Escape,
    // Android's back key as SDL_SCANCODE_AC_BACK). Sources without keys add none.
    virtual void SampleKeys(const InputFrame& /*frame*/, std::vector<int>& /*pressed*/) {}
    // A device event; sources that do not read the device ignore it.
    virtual void HandleEvent(const SDL_Event&, Vector2 /*screenSize*/) {}
};

}  // namespace Engine
