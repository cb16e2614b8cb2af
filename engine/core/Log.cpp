/*
 * Keeps a bounded record of log lines that can be read back and searched, and echoes the louder
 * ones to stderr. Write feeds both outputs, printing first and then storing under the mutex that
 * the readers and Clear also take.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Engine {

Log::Log(bool toConsole, size_t keep) : _keep(keep) {
    if (toConsole) {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        _console = std::make_shared<spdlog::logger>("dunkdash", sink);
        _console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        _console->set_level(spdlog::level::debug);  // the console level filters in Write
    }
}

Log::~Log() = default;

void Log::Write(LogLevel level, std::string text) {
    if (_console && level >= _consoleLevel) {
        auto spd = level == LogLevel::Error     ? spdlog::level::err
                   : level == LogLevel::Warning ? spdlog::level::warn
                   : level == LogLevel::Info    ? spdlog::level::info
                                                : spdlog::level::debug;
        // Passed as an argument rather than as the format, so braces in the text print as they
        // are.
        _console->log(spd, "{}", text);
    }
    std::lock_guard lock(_mutex);
    _lines.push_back({level, std::move(text)});
    // One line comes in per call, so dropping one holds the limit; with _keep at 0 nothing stays.
    if (_lines.size() > _keep) _lines.pop_front();
}

std::vector<LogLine> Log::Lines() const {
    std::lock_guard lock(_mutex);
    return {_lines.begin(), _lines.end()};
}

bool Log::Contains(std::string_view fragment, LogLevel level) const {
    std::lock_guard lock(_mutex);
    for (const auto& line : _lines)
        if (line.level >= level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Matches the level exactly, unlike Contains, which takes it as a minimum.
size_t Log::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    size_t n = 0;
    for (const auto& line : _lines) n += line.level == level;
    return n;
}

void Log::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

}  // namespace Engine
