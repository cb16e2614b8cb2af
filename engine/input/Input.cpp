/*
 * Turns what an input source reports into the frame's touches, key presses and one primary
 * pointer. Sample runs in a fixed order: the source fills the tracker, Publish filters the
 * tracker's touches into _touches, and TrackPrimary follows one finger through that filtered list.
 * Switching input off therefore reaches the primary pointer through the touches.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/detail/DeviceInput.h"

namespace Engine {

Input::Input() : Input(std::make_unique<DeviceInput>()) {}

// Room for every finger a phone tracks at once: the first touch of a level allocates nothing.
Input::Input(std::unique_ptr<InputSource> source) : _source(std::move(source)) { _touches.reserve(10); }

std::unique_ptr<InputSource> Input::SetSource(std::unique_ptr<InputSource> source) {
    _pointers = {};  // the old source's pointers go with it
    std::swap(_source, source);
    return source;
}

void Input::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        int w = event.window.data1, h = event.window.data2;
        if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) SDL_GL_GetDrawableSize(window, &w, &h);
        // A zero size keeps the last usable one. The update comes before the source gets the
        // event, so both agree on the size.
        if (w > 0 && h > 0) _screenSize = Vector2(w, h);
    }
    _source->HandleEvent(event, _screenSize);
}

void Input::Sample(World& world) {
    long long frame = world.time().FrameCount();
    // A second call in the same frame must not begin a new tracker frame or clear the down and up
    // flags.
    if (frame == _sampledFrame) return;
    _sampledFrame = frame;
    _pointers.BeginFrame();
    InputFrame sample{frame, world.time().RealtimePrecise(), _screenSize};
    _source->Sample(sample, _pointers);
    _keysDown.clear();
    _source->SampleKeys(sample, _keysDown);
    if (!_enabled) _keysDown.clear();
    Publish(_pointers.Touches());
    TrackPrimary();
}

bool Input::KeyDown(int scancode) const {
    return std::find(_keysDown.begin(), _keysDown.end(), scancode) != _keysDown.end();
}

const Touch& Input::GetTouch(int index) const { return At(_touches, index); }

void Input::Publish(const std::vector<Touch>& sampled) {
    _touches.clear();
    for (const Touch& touch : sampled) {
        // Read before SetHidden changes it. Finger 3, held as input goes off, is published once as
        // Canceled and then hidden; its later release is not published either, but unhides it.
        bool hidden = Hidden(touch.fingerId);
        if (_enabled) {
            if (!hidden) _touches.push_back(touch);
        } else if (!hidden && touch.phase != TouchPhase::Began) {
            Touch canceled = touch;  // it was seen down: it has to end for whoever watched it
            canceled.phase = TouchPhase::Canceled;
            _touches.push_back(canceled);
        }
        bool hide = touch.IsDown() && (hidden || !_enabled);
        SetHidden(touch.fingerId, hide);
    }
}

void Input::TrackPrimary() {
    _pointerDown = _pointerUp = false;
    if (_primary >= 0) {
        auto found =
            std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == _primary; });
        // A primary missing from the list also counts as released, and its last position stays.
        if (found == _touches.end() || !found->IsDown()) {
            _pointerUp = true;
            _primary = -1;
        }
        if (found != _touches.end()) _pointerPosition = found->position;
    }
    // After a release this continues, so PointerDown and PointerUp can both be true in one frame.
    // Fingers already held are not promoted.
    if (_primary >= 0) return;
    for (const Touch& touch : _touches)
        if (touch.phase == TouchPhase::Began) {
            _primary = touch.fingerId;
            _pointerDown = true;
            _pointerPosition = touch.position;
            return;
        }
}

bool Input::Hidden(int fingerId) const { return std::find(_hidden.begin(), _hidden.end(), fingerId) != _hidden.end(); }

void Input::SetHidden(int fingerId, bool hidden) {
    if (hidden == Hidden(fingerId)) return;
    if (hidden)
        _hidden.push_back(fingerId);
    else
        std::erase(_hidden, fingerId);
}

}  // namespace Engine
