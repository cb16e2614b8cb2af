#pragma once
// Everything the command line can say about one run of the game.
#include <optional>
#include <string>

#include "engine/core/Log.h"

struct RunOptions {
    bool headless = false;   // no window, no GL, fixed frame time
    bool offscreen = false;  // real rendering through SDL's offscreen video driver
    std::string screenshot;  // write a PNG of frame `atFrame` here
    long long atFrame = 1;
    std::optional<long long> frames;  // stop after this many frames
    std::optional<double> seconds;    // stop after this much clock time (simulated when headless), paused or not
    std::string contentDir;           // the game's content; default ./content or the source tree's
    std::string dataDir;              // stored settings and analytics outbox; default: SDL's pref path
    std::string inputFile;            // scripted input instead of the device
    std::string eventsFile;           // JSON lines of signals, level changes and outcomes
    bool autoplay = false;            // an input source that plays like a good player
    bool watch = false;               // reload the played level when its file or a template changes
    std::optional<int> level;         // start at this level (1-based): writes the stored progress
    std::optional<int> untilLoads;    // stop once this many levels have been loaded
    unsigned seed = 12345;
    int width = 540;
    int height = 960;
    double frameTime = 1.0 / 60.0;                       // fixed frame time of headless and offscreen runs
    Engine::LogLevel logLevel = Engine::LogLevel::Info;  // the least a console line must be
    std::string recordFile;  // write the run's frame times and fingers here (app/RunRecorder.h)
    std::string replayFile;  // play a recording again (app/RunReplay.h)
};
