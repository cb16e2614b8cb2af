#pragma once
// A scripted input source for headless runs and tests: taps, holds and drags that begin at given
// times or frames. Build one in code,
//
//     ScriptedInput script;
//     script.Tap(ScriptTime::Frames(3), Vector2(540, 960))
//           .Drag(ScriptTime::Seconds(2), ScriptPoint::OfScreen(0.5f, 0.2f), ScriptPoint::OfScreen(0.5f, 0.6f),
//                 ScriptTime::Seconds(0.25));
//
// or read it from a text file (docs/scripted-input.md describes the format; `--input FILE`).
// A gesture begins in the first frame that reaches its start, at its first point; a drag moves
// evenly to its last point and is lifted there once its duration has passed; a tap is lifted in the
// frame after it began. Gestures that overlap in time are separate fingers, in the order they were
// given. Times are real time, so a paused game can still be tapped. Key presses (`Key`, a line
// `1s key Escape`) go down in the first frame that reaches their time.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

namespace Engine {

// A start time or a duration, in seconds of real time or in frames.
struct ScriptTime {
    enum class Unit { Seconds, Frames };
    Unit unit = Unit::Seconds;
    double value = 0;

    static ScriptTime Seconds(double seconds) { return {Unit::Seconds, seconds}; }
    static ScriptTime Frames(long long frames) { return {Unit::Frames, static_cast<double>(frames)}; }
};

// A point on the screen: pixels from the bottom left corner plus a share of the screen's size, so
// that one script can play at any window size.
struct ScriptPoint {
    Vector2 pixels{0};
    Vector2 ofScreen{0};

    ScriptPoint() = default;
    ScriptPoint(Vector2 p) : pixels(p) {}
    static ScriptPoint OfScreen(float x, float y) {
        ScriptPoint point;
        point.ofScreen = Vector2(x, y);
        return point;
    }
    Vector2 Resolve(Vector2 screenSize) const { return pixels + ofScreen * screenSize; }
};

// A malformed script: the message names the file and the line.
class ScriptedInputError : public std::runtime_error {
public:
    ScriptedInputError(const std::string& file, int line, const std::string& problem);
    int Line() const { return _line; }

private:
    int _line;
};

class ScriptedInput final : public InputSource {
public:
    ScriptedInput& Tap(ScriptTime at, ScriptPoint point);
    ScriptedInput& Hold(ScriptTime at, ScriptPoint point, ScriptTime duration);
    ScriptedInput& Drag(ScriptTime at, ScriptPoint from, ScriptPoint to, ScriptTime duration);
    // A press of the key with this SDL scancode.
    ScriptedInput& Key(ScriptTime at, int scancode);

    // Reads a script; throws ScriptedInputError at the first malformed line. `name` is used in
    // the message.
    static ScriptedInput Parse(std::string_view text, const std::string& name = "script");
    // Reads a script file; an unreadable file is a ScriptedInputError at line 0.
    static ScriptedInput Load(const std::string& path);

    int GestureCount() const { return static_cast<int>(_gestures.size()); }
    // Every gesture has begun and been lifted, and every key has been pressed.
    bool Finished() const;

    void Sample(const InputFrame& frame, PointerTracker& pointers) override;
    void SampleKeys(const InputFrame& frame, std::vector<int>& pressed) override;

private:
    enum class State { Waiting, Down, Done };
    struct Gesture {
        ScriptTime at;
        ScriptPoint from, to;
        ScriptTime duration;
        State state = State::Waiting;
        long long beganFrame = 0;
        double beganTime = 0;
    };
    // 0 when the gesture began this frame, 1 once its duration has passed.
    static double Progress(const Gesture& gesture, const InputFrame& frame);
    static bool Reached(ScriptTime at, const InputFrame& frame);

    struct KeyPress {
        ScriptTime at;
        int scancode;
        bool done = false;
    };

    std::vector<Gesture> _gestures;
    std::vector<KeyPress> _keys;
};

}  // namespace Engine
