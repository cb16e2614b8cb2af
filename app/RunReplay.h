#pragma once
// `--replay FILE`: plays a run recording (app/RunRecorder.h) again. The run gets the recorded seed,
// screen size and stored settings, a clock that gives the recorded frame times one by one, and an
// input source that puts each finger down, moves it and lifts it in the frame it was recorded in,
// and the window's focus changes before the frames they came before (FocusBefore, for the caller
// to hand to the game as the window would); it ends with the recording's last frame. The game
// itself is the one being run, so a replay shows what this build does with the player's taps.
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/RunOptions.h"
#include "engine/input/Touch.h"

namespace Engine {
class FrameClock;
class InputSource;
class World;
}  // namespace Engine

// A recording that cannot be read; the message names the file and the line.
struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class RunReplay {
public:
    struct FingerEvent {
        Engine::TouchPhase phase;
        int finger;
        Engine::Vector2 position{0};
    };
    struct Frame {
        double seconds = 0;
        std::vector<FingerEvent> fingers;
        std::vector<int> keys;    // SDL scancodes that went down in the frame
        std::vector<bool> focus;  // the window's focus changes before the frame, in order
    };

    // At most Engine::kRecordingFileLimit bytes. A recording without its closing line (cut off
    // while it was written) loads what it has, less a torn last line, and says so in CutOff().
    static RunReplay Load(const std::string& path);
    // How far a recording that was cut off goes, as a warning for the player; "" when it is whole.
    const std::string& CutOff() const { return _cutOff; }

    // The recorded seed and screen, and a stop after the last frame (unless the options stop sooner).
    void ApplyTo(RunOptions& options) const;
    // Writes the recorded stored settings into the replay's new store (app/ReplayStore.h), before the
    // content is loaded: those not recorded were missing then and are missing there.
    void RestoreSettings(Engine::World& world) const;
    std::unique_ptr<Engine::FrameClock> Clock() const;
    std::unique_ptr<Engine::InputSource> Input() const;
    long long FrameCount() const { return static_cast<long long>(_frames->size()); }
    // The focus changes recorded before frame `frame` (counted from 1); none outside the recording.
    const std::vector<bool>& FocusBefore(long long frame) const;

private:
    // The closing line's frame count, which must be the recording's.
    long long ReadEnd(std::istringstream& words, const std::string& where) const;

    std::string _cutOff;
    unsigned _seed = 12345;
    int _width = 540, _height = 960;
    std::vector<std::pair<std::string, int>> _settings;
    std::shared_ptr<std::vector<Frame>> _frames = std::make_shared<std::vector<Frame>>();  // shared with the
                                                                                           // clock and the input
};
