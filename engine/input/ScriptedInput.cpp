/*
 * Plays timed gestures and key presses into the touches and keys of each frame, from a list built
 * by chained calls or read from text. Load passes a file's text to Parse, which splits lines into
 * tokens, lets LineReader check them and then calls the same builder methods that code uses. Taps
 * and holds are stored as drags, so Sample has a single kind of gesture to play. Sample takes each
 * gesture from Waiting through Down to Done, SampleKeys marks keys as done, and Finished reads
 * both marks. Nothing here resets those marks, so a script plays through once.
 */
#include "engine/input/ScriptedInput.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>

#include <SDL_keyboard.h>
#include <fmt/format.h>

#include "engine/core/BoundedFile.h"
#include "engine/core/FromChars.h"

namespace Engine {

namespace {

// Time comparisons forgive the rounding of summed frame times (60 frames of 1/60 s).
constexpr double kTimeSlack = 1e-6;
// The largest start or duration (seconds or frames: 31 years, 193 days at 60 frames a second) and
// the farthest coordinate (pixels, or percent of the screen) that a script may give. Beyond them a
// value is a mistake, and would not fit the integers and floats that play it.
constexpr double kMaxTime = 1e9;
constexpr double kMaxPixels = 1e6;
constexpr double kMaxPercent = 1e4;

// The whole token has to be a number: "12px" stops before its end and gives nullopt. Infinities
// and NaN are refused too, so callers can compare and cast the result.
std::optional<double> ParseNumber(std::string_view token) {
    double value = 0;
    auto [end, error] = FromChars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Refers to the file name without copying it, so a reader must not outlive that string; Parse
// makes one for each line that has tokens.
struct LineReader {
    const std::string& file;
    int line;

    [[noreturn]] void Fail(const std::string& problem) const { throw ScriptedInputError(file, line, problem); }

    // The last character is the unit and the rest the number, so "0.25s" becomes 0.25 seconds. Two
    // characters are the least that can hold both.
    ScriptTime Time(std::string_view token, const char* what) const {
        if (token.size() >= 2) {
            std::optional<double> value = ParseNumber(token.substr(0, token.size() - 1));
            bool unit = token.back() == 's' || token.back() == 'f';
            // Checked before the cast below, so a frame count is known to fit a long long, and a
            // huge value gets a message that names the limit.
            if (unit && value && *value > kMaxTime)
                Fail(fmt::format("expected {} of at most {:.0f}{}, got '{}'", what, kMaxTime, token.back(), token));
            if (value && *value >= 0) {
                if (token.back() == 's') return ScriptTime::Seconds(*value);
                // Frames must be whole: "90f" passes, while "1.5f" falls through to the general
                // error, as do negative values.
                if (token.back() == 'f' && *value == std::floor(*value))
                    return ScriptTime::Frames(static_cast<long long>(*value));
            }
        }
        Fail(fmt::format("expected {} such as 1.5s or 90f, got '{}'", what, token));
    }

    // One axis: pixels ("540") or a share of the screen ("50%").
    void Axis(std::string_view token, float& pixels, float& ofScreen) const {
        // Writes one of the two outputs and leaves the other at the zero ScriptPoint starts with.
        // "50%" stores 0.5 in ofScreen, which Resolve turns into 540 on a screen 1080 pixels wide.
        // Negative values are accepted, so a point may lie off the screen.
        bool percent = !token.empty() && token.back() == '%';
        std::optional<double> value = ParseNumber(percent ? token.substr(0, token.size() - 1) : token);
        if (!value) Fail(fmt::format("expected a coordinate in pixels or percent such as 540 or 50%, got '{}'", token));
        if (double limit = percent ? kMaxPercent : kMaxPixels; std::abs(*value) > limit)
            Fail(fmt::format("expected a coordinate between -{0:.0f}{1} and {0:.0f}{1}, got '{2}'", limit,
                             percent ? "%" : "", token));
        (percent ? ofScreen : pixels) = static_cast<float>(percent ? *value / 100.0 : *value);
    }

    ScriptPoint Point(std::string_view x, std::string_view y) const {
        ScriptPoint point;
        Axis(x, point.pixels.x, point.ofScreen.x);
        Axis(y, point.pixels.y, point.ofScreen.y);
        return point;
    }
};

// SDL's key names with '_' for a space ("Escape", "AC_Back"), in any case.
int ScancodeNamed(std::string_view token) {
    // SDL needs a terminated string, which a view into the middle of a line is not; the copy also
    // gives the underscores a place to be replaced.
    std::string name(token);
    for (char& c : name)
        if (c == '_') c = ' ';
    return SDL_GetScancodeFromName(name.c_str());
}

// The tokens are views into the caller's text and stay valid as long as it does. A '#' cuts the
// line even inside a word, so "540#left" yields "540".
std::vector<std::string_view> Tokens(std::string_view line) {
    if (size_t comment = line.find('#'); comment != std::string_view::npos) line = line.substr(0, comment);
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // After trailing blanks both loops stop at the end with i equal to start, and no empty
        // token is added.
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

}  // namespace

ScriptedInputError::ScriptedInputError(const std::string& file, int line, const std::string& problem)
    : std::runtime_error(fmt::format("{}:{}: {}", file, line, problem)), _line(line) {}

// Zero frames is a valid duration: Progress handles it apart and reports the end in the next
// frame.
ScriptedInput& ScriptedInput::Tap(ScriptTime at, ScriptPoint point) { return Hold(at, point, ScriptTime::Frames(0)); }

ScriptedInput& ScriptedInput::Hold(ScriptTime at, ScriptPoint point, ScriptTime duration) {
    return Drag(at, point, point, duration);
}

ScriptedInput& ScriptedInput::Drag(ScriptTime at, ScriptPoint from, ScriptPoint to, ScriptTime duration) {
    // The position in this list becomes the gesture's pointer key in Sample, so gestures are
    // appended and must keep their index while they play.
    _gestures.push_back({at, from, to, duration});
    return *this;
}

ScriptedInput& ScriptedInput::Key(ScriptTime at, int scancode) {
    _keys.push_back({at, scancode});
    return *this;
}

ScriptedInput ScriptedInput::Parse(std::string_view text, const std::string& name) {
    ScriptedInput script;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // On a last line without a newline, end is npos and substr takes all that remains.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so that errors give the line number
        // an editor shows.
        ++lineNumber;

        std::vector<std::string_view> t = Tokens(line);
        if (t.empty()) continue;
        LineReader read{name, lineNumber};
        if (t.size() < 2) read.Fail("expected a start time and a gesture (tap, hold, drag or key)");
        ScriptTime at = read.Time(t[0], "a start time");
        std::string_view gesture = t[1];
        size_t values = t.size() - 2;
        // Has to run before a branch reads t[2] and beyond: with a value missing, those indices
        // would lie past the end of the tokens.
        auto expect = [&](size_t count, const char* form) {
            if (values != count) read.Fail(fmt::format("'{}' takes {}, got {} values", gesture, form, values));
        };
        if (gesture == "tap") {
            expect(2, "X Y");
            script.Tap(at, read.Point(t[2], t[3]));
        } else if (gesture == "hold") {
            expect(3, "X Y DURATION");
            script.Hold(at, read.Point(t[2], t[3]), read.Time(t[4], "a duration"));
        } else if (gesture == "drag") {
            expect(5, "X0 Y0 X1 Y1 DURATION");
            script.Drag(at, read.Point(t[2], t[3]), read.Point(t[4], t[5]), read.Time(t[6], "a duration"));
        } else if (gesture == "key") {
            expect(1, "a key name");
            int scancode = ScancodeNamed(t[2]);
            if (scancode == SDL_SCANCODE_UNKNOWN)
                read.Fail(fmt::format(
                    "unknown key '{}' (SDL's key names with _ for a space, such as Escape or AC_Back)", t[2]));
            script.Key(at, scancode);
        } else {
            read.Fail(fmt::format("unknown gesture '{}' (known: tap, hold, drag, key)", gesture));
        }
    }
    return script;
}

ScriptedInput ScriptedInput::Load(const std::string& path) {
    // With an error code, is_directory returns false for a missing path instead of throwing, and
    // the read below then reports the problem.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw ScriptedInputError(path, 0, "this is a folder, not a script file");
    std::string problem;
    std::optional<std::string> text = ReadBoundedFile(path, kScriptFileLimit, problem);
    if (!text) throw ScriptedInputError(path, 0, problem == "cannot read the file" ? "cannot open the file" : problem);
    return Parse(*text, path);
}

// A script with no gestures and no keys is finished from the start.
bool ScriptedInput::Finished() const {
    for (const Gesture& g : _gestures)
        if (g.state != State::Done) return false;
    for (const KeyPress& k : _keys)
        if (!k.done) return false;
    return true;
}

bool ScriptedInput::Reached(ScriptTime at, const InputFrame& frame) {
    // Compares with >= because frames may step over the exact time: with frames at 0.49 s and 0.52
    // s, a start at 0.5 s is reached in the second.
    return at.unit == ScriptTime::Unit::Frames ? frame.frame >= at.value : frame.realTime + kTimeSlack >= at.value;
}

double ScriptedInput::Progress(const Gesture& g, const InputFrame& frame) {
    // Keeps a zero duration out of the division below.
    if (g.duration.value <= 0) return frame.frame > g.beganFrame ? 1 : 0;
    bool frames = g.duration.unit == ScriptTime::Unit::Frames;
    double elapsed =
        frames ? static_cast<double>(frame.frame - g.beganFrame) : frame.realTime - g.beganTime + kTimeSlack;
    // A drag of 4 frames begun in frame 10 is at 0.25 in frame 11 and at 1 in frame 14. A late
    // frame would overshoot, so the result is capped and the drag ends on its last point.
    return std::min(1.0, elapsed / g.duration.value);
}

void ScriptedInput::Sample(const InputFrame& frame, PointerTracker& pointers) {
    for (size_t i = 0; i < _gestures.size(); ++i) {
        Gesture& g = _gestures[i];
        auto key = static_cast<PointerTracker::Key>(i);
        // Press and release sit in exclusive branches, so a gesture takes one step per call. Even
        // one shorter than a frame is lifted in a later call, as PointerTracker throws on a
        // release in the frame of the press.
        if (g.state == State::Waiting && Reached(g.at, frame)) {
            g.state = State::Down;
            g.beganFrame = frame.frame;
            g.beganTime = frame.realTime;
            pointers.Press(key, g.from.Resolve(frame.screenSize));
        } else if (g.state == State::Down) {
            double progress = Progress(g, frame);
            // Resolved anew in each frame, so a share of the screen follows a change of its size
            // during the gesture.
            Vector2 from = g.from.Resolve(frame.screenSize), to = g.to.Resolve(frame.screenSize);
            Vector2 position = from + (to - from) * static_cast<float>(progress);
            if (progress < 1) {
                pointers.Move(key, position);
            } else {
                pointers.Release(key, position);
                g.state = State::Done;
            }
        }
    }
}

// Appends to the caller's list without clearing it. Keys that fall due in the same frame come out
// in the order they were added, not by their times.
void ScriptedInput::SampleKeys(const InputFrame& frame, std::vector<int>& pressed) {
    for (KeyPress& k : _keys)
        if (!k.done && Reached(k.at, frame)) {
            k.done = true;
            pressed.push_back(k.scancode);
        }
}

}  // namespace Engine
