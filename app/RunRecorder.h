#pragma once
// `--record FILE`: writes what drives a run — the frame times as the clock gave them and what each
// finger did in each frame — with the seed, the screen and the stored settings the run started from,
// so that `--replay FILE` plays the same run again, headless (app/RecordingFormat.h has the text).
// A player who meets a stuck or surprising run sends the file.
//
// It sits between the world and its sources: Wrap(clock) before the world is built, Wrap(input)
// once the input system has its source, Start(world) once the stored progress is set; from then on
// it also hears the world's AppFocus, and a change of focus goes on the line of the frame after it
// (a window's focus changes arrive between frames). Each line is written when its frame is over,
// and flushed, so a run that is killed keeps its frames; a run that ends closes the recording with
// its "end" line, so a replay knows it is whole.
#include <memory>
#include <string>

#include "app/CheckedFile.h"

namespace Engine {
class FrameClock;
class InputSource;
class World;
}  // namespace Engine

class RunRecorder {
public:
    // Throws std::runtime_error when the file cannot be written.
    explicit RunRecorder(const std::string& path);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    std::unique_ptr<Engine::FrameClock> Wrap(std::unique_ptr<Engine::FrameClock> clock);
    std::unique_ptr<Engine::InputSource> Wrap(std::unique_ptr<Engine::InputSource> source);
    // The header: seed, screen and stored settings as the run begins. The recorder must outlive the
    // world, whose focus it listens to.
    void Start(Engine::World& world, unsigned seed, int width, int height);
    // Writes the last frame and the closing line and closes the file: "" when every line reached
    // it, else what went wrong (CheckedFile). The destructor closes it too.
    const std::string& Close();

private:
    friend class RecordingClock;
    friend class RecordingInput;
    void BeginFrame(double seconds);
    void Append(const std::string& event);
    void EndFrame();

    CheckedFile _file;
    bool _closed = false;
    long long _frames = 0;
    std::string _line;     // the frame being recorded
    std::string _between;  // what happened since that frame, for the next line
};
