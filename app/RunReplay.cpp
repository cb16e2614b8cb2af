/*
 * Reads a whole recording into memory first and then plays it from there. Load checks the header,
 * takes the file line by line into the seed, screen, settings and frames, and throws ReplayError
 * with the path and line at the first line it cannot take. ApplyTo and RestoreSettings hand over
 * the state the run starts from. The clock and the input share ownership of one frame list with
 * the RunReplay, so they can outlive it. They find their place in it separately: the clock moves
 * on with each Advance, the input goes by the world's frame number, so they agree while the clock
 * is asked once a frame.
 */
#include "app/RunReplay.h"

#include <fmt/format.h>

#include <optional>
#include <sstream>

#include "app/RecordingFormat.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSource.h"
#include "engine/services/Settings.h"

namespace {

using Frames = std::shared_ptr<std::vector<RunReplay::Frame>>;

// The recorded frame times, one a frame; past the end, the last one again.
class ReplayClock final : public Engine::FrameClock {
public:
    explicit ReplayClock(Frames frames) : _frames(std::move(frames)) {}
    double Advance() override {
        // Without frames there is no last time to repeat, and size() - 1 below would wrap round to
        // a huge index.
        if (_frames->empty()) return 1.0 / 60.0;
        // _next keeps counting past the end while the index stops at the last frame: three frames
        // give 0, 1, 2, 2, 2.
        size_t i = std::min(_next++, _frames->size() - 1);
        return (*_frames)[i].seconds;
    }

private:
    Frames _frames;
    size_t _next = 0;
};

// Each frame's fingers as they were recorded; the world's frame count is the line's number.
class ReplayInput final : public Engine::InputSource {
public:
    explicit ReplayInput(Frames frames) : _frames(std::move(frames)) {}
    void Sample(const Engine::InputFrame& frame, Engine::PointerTracker& pointers) override {
        // Frame numbers count from 1 and the list from 0. A frame outside the recording adds no
        // finger events.
        if (frame.frame < 1 || frame.frame > static_cast<long long>(_frames->size())) return;
        for (const RunReplay::FingerEvent& e : (*_frames)[frame.frame - 1].fingers) {
            switch (e.phase) {
                case Engine::TouchPhase::Began: pointers.Press(e.finger, e.position); break;
                case Engine::TouchPhase::Moved: pointers.Move(e.finger, e.position); break;
                case Engine::TouchPhase::Ended: pointers.Release(e.finger, e.position); break;
                default: pointers.Cancel(e.finger); break;
            }
        }
    }

    void SampleKeys(const Engine::InputFrame& frame, std::vector<int>& pressed) override {
        if (frame.frame < 1 || frame.frame > static_cast<long long>(_frames->size())) return;
        const auto& keys = (*_frames)[frame.frame - 1].keys;
        pressed.insert(pressed.end(), keys.begin(), keys.end());
    }

private:
    Frames _frames;
};

// A finger cannot be lifted in the frame it went down in (no device reports that, and the input
// refuses it): a recording that says so is refused at its line.
void CheckLift(const RunReplay::Frame& frame, const RunReplay::FingerEvent& up, const std::string& where) {
    // Sees only the events read so far on this line, so the order matters: down then up of one
    // finger is refused, while up then down (a lift and a new touch) passes.
    for (const RunReplay::FingerEvent& e : frame.fingers)
        if (e.phase == Engine::TouchPhase::Began && e.finger == up.finger)
            throw ReplayError(fmt::format("{}: finger {} goes down and up in one frame", where, up.finger));
}

// Takes what follows the word "frame": the seconds, then focus, key and finger events in any order
// until the line ends. `where` is the "path:line" that opens each error message.
RunReplay::Frame ReadFrame(std::istringstream& words, const std::string& where) {
    RunReplay::Frame frame;
    if (!(words >> frame.seconds) || frame.seconds < 0) throw ReplayError(where + ": expected the frame's seconds");
    for (std::string word; words >> word;) {
        if (word == RecordingFormat::kFocus) {
            int focus = -1;
            if (!(words >> focus) || (focus != 0 && focus != 1))
                throw ReplayError(where + ": 'focus' takes 0 (lost) or 1 (regained)");
            frame.focus.push_back(focus == 1);
            continue;
        }
        if (word == "key") {
            int scancode = 0;
            if (!(words >> scancode)) throw ReplayError(where + ": 'key' takes the key's SDL scancode");
            frame.keys.push_back(scancode);
            continue;
        }
        auto phase = RecordingFormat::PhaseOf(word);
        // The fallback phase only fills the struct; an unknown word throws in the next statement
        // before the phase is used.
        RunReplay::FingerEvent event{phase.value_or(Engine::TouchPhase::Canceled), 0};
        if (!phase || !(words >> event.finger))
            throw ReplayError(fmt::format(
                "{}: expected down, move, up or cancel and a finger, a key or a focus, got '{}'", where, word));
        // A cancel has a finger and no position. Reading x and y for it would swallow the next
        // event, as in "cancel 0 down 1 5 5".
        if (*phase != Engine::TouchPhase::Canceled && !(words >> event.position.x >> event.position.y))
            throw ReplayError(fmt::format("{}: '{}' takes a finger and its x and y", where, word));
        if (*phase == Engine::TouchPhase::Ended) CheckLift(frame, event, where);
        frame.fingers.push_back(event);
    }
    return frame;
}

}  // namespace

RunReplay RunReplay::Load(const std::string& path) {
    std::string problem;
    std::optional<std::string> text = Engine::ReadBoundedFile(path, Engine::kRecordingFileLimit, problem);
    // The reader tells an oversized file apart only by how its problem text begins, and that text
    // becomes part of this message. Reworded there, the case would fall through to the general
    // error below.
    if (!text && problem.rfind("larger", 0) == 0)
        throw ReplayError(fmt::format("{}: the recording is {} of a recording", path, problem));
    if (!text) throw ReplayError("cannot read the recording '" + path + "'");
    // A recording cut off while it was written (a killed run, a full disk) ends in a torn line: it
    // is left out, and without the closing line the replay says how far the recording goes.
    bool torn = !text->empty() && text->back() != '\n';
    std::istringstream in(std::move(*text));
    RunReplay replay;
    std::string line;
    if (!std::getline(in, line) || line != RecordingFormat::kHeader)
        throw ReplayError(path + ":1: not a dunkdash run recording (it starts with \"" +
                          std::string(RecordingFormat::kHeader) + "\")");
    int number = 2;
    std::optional<long long> closed;
    for (; std::getline(in, line); ++number) {
        // getline reaches the end of the file within a line only when that line has no newline, so
        // this drops just the torn piece. A closing line without its newline is dropped too, and
        // the recording counts as cut off.
        if (torn && in.eof()) break;
        std::string where = fmt::format("{}:{}", path, number);
        std::istringstream words(line);
        std::string key;
        // Blank lines and # lines are skipped before the check for the closing line, so they may
        // follow it.
        if (!(words >> key) || key.front() == '#') continue;
        if (closed) throw ReplayError(where + ": a line after the closing 'end' line");
        if (key == RecordingFormat::kEnd) {
            closed = replay.ReadEnd(words, where);
        } else if (key == "frame") {
            replay._frames->push_back(ReadFrame(words, where));
        } else if (key == "seed") {
            // A missing seed or screen line leaves the member's default, and a repeated one
            // overrides the earlier. Setting lines add up instead.
            if (!(words >> replay._seed)) throw ReplayError(where + ": expected the seed");
        } else if (key == "screen") {
            // A screen no device has (its pixel count would not fit an int) is a damaged line.
            constexpr int kLargest = 32768;
            // At the limit the pixel count is 32768 x 32768 = 1,073,741,824, which still fits a
            // 32-bit int.
            if (!(words >> replay._width >> replay._height) || replay._width < 1 || replay._height < 1 ||
                replay._width > kLargest || replay._height > kLargest)
                throw ReplayError(where + ": expected the screen's width and height in pixels (1 to 32768)");
        } else if (key == "setting") {
            std::pair<std::string, int> setting;
            if (!(words >> setting.first >> setting.second)) throw ReplayError(where + ": expected a key and a value");
            replay._settings.push_back(setting);
        } else {
            throw ReplayError(
                fmt::format("{}: unknown line '{}' (known: frame, seed, screen, setting, end)", where, key));
        }
    }
    // number - 1 is the last whole line either way: the break above leaves number at the torn
    // line, and a normal end of the loop leaves it one past the last.
    if (!closed)
        replay._cutOff = fmt::format(
            "{}: the recording has no closing 'end' line: it was cut off after frame {} (line {}), and the replay "
            "ends there",
            path, replay.FrameCount(), number - 1);
    return replay;
}

long long RunReplay::ReadEnd(std::istringstream& words, const std::string& where) const {
    long long frames = -1;
    if (!(words >> frames) || frames != FrameCount())
        throw ReplayError(
            fmt::format("{}: the closing line should count the recording's {} frames", where, FrameCount()));
    return frames;
}

// Call it before the Shell is built, which keeps its own copy of the options. A frame count
// already set there stays, even one beyond the recording; the clock then repeats its last time and
// the input stays silent.
void RunReplay::ApplyTo(RunOptions& options) const {
    options.seed = _seed;
    options.width = _width;
    options.height = _height;
    if (!options.frames) options.frames = FrameCount();
}

void RunReplay::RestoreSettings(Engine::World& world) const {
    auto& settings = world.Get<Engine::Settings>();
    for (const auto& [key, value] : _settings) settings.Set(key, value);
}

const std::vector<bool>& RunReplay::FocusBefore(long long frame) const {
    // Gives frames outside the recording something lasting to return a reference to.
    static const std::vector<bool> kNone;
    if (frame < 1 || frame > FrameCount()) return kNone;
    return (*_frames)[static_cast<size_t>(frame - 1)].focus;
}

std::unique_ptr<Engine::FrameClock> RunReplay::Clock() const { return std::make_unique<ReplayClock>(_frames); }

std::unique_ptr<Engine::InputSource> RunReplay::Input() const { return std::make_unique<ReplayInput>(_frames); }
