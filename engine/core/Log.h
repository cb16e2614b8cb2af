#pragma once
// The world's log, on spdlog: debug, info, warning and error lines to a bounded in-memory record
// that tests and the debug overlay read, and to the console from the console level up (info unless
// set: debug lines are the chatty ones, such as one per haptic, and stay off the console). Only fmt is included here: spdlog stays
// inside Log.cpp, so the files that include World.h do not compile it.
#include <fmt/format.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace spdlog {
class logger;
}

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    explicit Log(bool toConsole = true, size_t keep = 2000);
    ~Log();

    template <class... A>
    void Debug(fmt::format_string<A...> format, A&&... args) {
        Write(LogLevel::Debug, fmt::format(format, std::forward<A>(args)...));
    }
    template <class... A>
    void Info(fmt::format_string<A...> format, A&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<A>(args)...));
    }
    template <class... A>
    void Warning(fmt::format_string<A...> format, A&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<A>(args)...));
    }
    template <class... A>
    void Error(fmt::format_string<A...> format, A&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<A>(args)...));
    }
    void Write(LogLevel level, std::string text);

    // Lines below `level` are kept but not printed.
    void SetConsoleLevel(LogLevel level) { _consoleLevel = level; }
    LogLevel ConsoleLevel() const { return _consoleLevel; }

    // The most recent lines, oldest first.
    std::vector<LogLine> Lines() const;
    // True when some kept line of at least `level` contains `fragment`.
    bool Contains(std::string_view fragment, LogLevel level = LogLevel::Info) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    std::shared_ptr<spdlog::logger> _console;
    LogLevel _consoleLevel = LogLevel::Info;
    mutable std::mutex _mutex;  // the analytics flusher may log from its thread
    std::deque<LogLine> _lines;
    size_t _keep;
};

}  // namespace Engine
