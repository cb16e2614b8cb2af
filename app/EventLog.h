#pragma once
// `--events FILE`: the run's signals and shared-variable changes as JSON lines, for end-to-end
// tests and for looking back at a run. Every signal asset and shared variable of the world is
// listened to from construction on; each line is written and flushed as it happens:
//   {"frame":212,"time":3.52,"kind":"signal","id":"OnLevelWin"}
//   {"frame":212,"time":3.52,"kind":"signal","id":"dataLoaded","value":2}
//   {"frame":214,"time":3.55,"kind":"variable","id":"currentLevelObject","value":"Level_03"}
// At the end of the run, what reached the speaker and the motor in all (sounds started, haptic
// requests), so a run can be checked for silence:
//   {"frame":900,"time":15.0,"kind":"devices","id":"sounds","value":42}
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CheckedFile.h"

namespace Engine {
class World;
}

class EventLog {
public:
    // Throws std::runtime_error when the file cannot be opened for writing.
    EventLog(Engine::World& world, const std::string& path);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Stops listening, writes the device totals and closes the file: "" when every line reached
    // it, else what went wrong (CheckedFile). The destructor closes it too.
    const std::string& Close();

private:
    void WriteDeviceTotals();
    void Write(const std::string& kind, const std::string& id, const std::string& valueJson = "");

    Engine::World& _world;
    CheckedFile _file;
    bool _closed = false;
    std::vector<std::function<void()>> _unsubscribe;
};
