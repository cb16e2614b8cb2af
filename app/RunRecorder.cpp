/*
 * Writes a run to a text file by standing between the game and its clock and input source. Each
 * Advance of the wrapped clock finishes the previous frame's line and opens the next, and the
 * wrapped input then appends its touches and keys to the open line. Start writes straight to the
 * file, so it belongs before the first frame. Both wrappers and the focus listener refer back to
 * the recorder, which must outlive their use.
 */
#include "app/RunRecorder.h"

#include <fmt/format.h>

#include <stdexcept>

#include "app/RecordingFormat.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSource.h"
#include "engine/services/AppFocus.h"
#include "engine/services/Settings.h"

// Passes the real clock's frame times on, and starts a line of the recording with each.
class RecordingClock final : public Engine::FrameClock {
public:
    RecordingClock(RunRecorder& recorder, std::unique_ptr<Engine::FrameClock> inner)
        : _recorder(recorder), _inner(std::move(inner)) {}
    double Advance() override {
        double seconds = _inner->Advance();
        _recorder.BeginFrame(seconds);
        return seconds;
    }

private:
    RunRecorder& _recorder;
    std::unique_ptr<Engine::FrameClock> _inner;
};

// Passes the real source's fingers on, and adds what changed to the frame's line.
class RecordingInput final : public Engine::InputSource {
public:
    RecordingInput(RunRecorder& recorder, std::unique_ptr<Engine::InputSource> inner)
        : _recorder(recorder), _inner(std::move(inner)) {}
    void Sample(const Engine::InputFrame& frame, Engine::PointerTracker& pointers) override {
        // The inner source goes first, so the phases read below are this frame's.
        _inner->Sample(frame, pointers);
        for (const Engine::Touch& touch : pointers.Touches()) {
            auto word = RecordingFormat::WordOf(touch.phase);
            // A finger that stays still has no word and adds nothing to the line.
            if (!word) continue;
            if (touch.phase == Engine::TouchPhase::Canceled)
                _recorder.Append(fmt::format("{} {}", *word, touch.fingerId));
            else
                _recorder.Append(fmt::format("{} {} {} {}", *word, touch.fingerId, touch.position.x, touch.position.y));
        }
    }
    void SampleKeys(const Engine::InputFrame& frame, std::vector<int>& pressed) override {
        // The list may already hold keys: with one before and three after, entries 1 and 2 are
        // recorded.
        size_t before = pressed.size();
        _inner->SampleKeys(frame, pressed);
        for (size_t i = before; i < pressed.size(); ++i) _recorder.Append(fmt::format("key {}", pressed[i]));
    }
    void HandleEvent(const SDL_Event& event, Engine::Vector2 screenSize) override {
        _inner->HandleEvent(event, screenSize);
    }

private:
    RunRecorder& _recorder;
    std::unique_ptr<Engine::InputSource> _inner;
};

RunRecorder::RunRecorder(const std::string& path) : _file(path, "the recording") {
    _file.Write(fmt::format("{}\n", RecordingFormat::kHeader));
}

RunRecorder::~RunRecorder() { Close(); }

const std::string& RunRecorder::Close() {
    // The destructor calls this again after an explicit Close, and the flag keeps the closing line
    // single. EndFrame must come before the flag is set, or it would drop the last frame: with
    // three lines written and one open, the count becomes 4.
    if (!_closed) {
        EndFrame();
        _closed = true;
        _file.Write(fmt::format("{} {}\n", RecordingFormat::kEnd, _frames));
    }
    return _file.Close();
}

std::unique_ptr<Engine::FrameClock> RunRecorder::Wrap(std::unique_ptr<Engine::FrameClock> clock) {
    return std::make_unique<RecordingClock>(*this, std::move(clock));
}

std::unique_ptr<Engine::InputSource> RunRecorder::Wrap(std::unique_ptr<Engine::InputSource> source) {
    return std::make_unique<RecordingInput>(*this, std::move(source));
}

void RunRecorder::Start(Engine::World& world, unsigned seed, int width, int height) {
    std::string header = fmt::format("seed {}\nscreen {} {}\n", seed, width, height);
    // A setting that was never stored gets no line, which keeps it distinct from one stored with a
    // value.
    if (auto* settings = world.TryGet<Engine::Settings>())
        for (std::string_view key : RecordingFormat::kSettings)
            if (settings->Has(key)) header += fmt::format("setting {} {}\n", key, settings->Get(key));
    _file.Write(header);
    if (auto* focus = world.TryGet<Engine::AppFocus>())
        focus->focusChanged.Add(
            [this](bool hasFocus) { _between += fmt::format(" {} {}", RecordingFormat::kFocus, hasFocus ? 1 : 0); });
}

void RunRecorder::BeginFrame(double seconds) {
    EndFrame();
    // Focus changes arrive between frames, when the old line is still open, so they wait in
    // _between and go right behind the new frame's seconds: 0.25 and a lost focus give "frame 0.25
    // focus 0".
    _line = fmt::format("frame {}", seconds) + _between;  // the shortest text that reads back as the same double
    _between.clear();
}

// Needs a line opened by BeginFrame; without one, the text would be written and counted as a frame
// lacking its first word.
void RunRecorder::Append(const std::string& event) { _line += " " + event; }

void RunRecorder::EndFrame() {
    // Nothing is open at the first BeginFrame, and nothing may follow the closing line.
    if (_line.empty() || _closed) return;
    _line += '\n';
    _file.Write(_line);
    ++_frames;
    _line.clear();
}
