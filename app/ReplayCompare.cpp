/*
 * Replays a recording headless and reports where its event log stops matching a given one.
 * ReplayAndCompare has RunGame write the replay's events to a file, then gives both logs to
 * FirstParting, which walks them in step up to the first unequal line. Describe words that pair
 * for a person, with Read pulling frame and content out of the JSON. Lines are matched as exact
 * text; parsing serves the message alone.
 */
#include "app/ReplayCompare.h"

#include <fmt/format.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/Commands.h"

namespace {

// What an event line says, or the line itself when it is not one.
struct EventLine {
    std::optional<long long> frame;
    std::string what;
};

EventLine Read(const std::string& line) {
    if (line.empty()) return {std::nullopt, "nothing: the log ends"};
    // With exceptions off, a malformed line gives a discarded value, which is not an object, so
    // the line is quoted whole below.
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object() || !event.contains("frame") || !event["frame"].is_number_integer())
        return {std::nullopt, "'" + line + "'"};
    std::string what = fmt::format("{} {}", event.value("kind", std::string("?")), event.value("id", std::string("?")));
    if (event.contains("value")) what += " = " + event["value"].dump();
    if (event.contains("time")) what += " at time " + event["time"].dump();
    return {event["frame"].get<long long>(), what};
}

// The process id keeps replays that run at the same time from sharing a file.
std::string TemporaryLog() {
    return (std::filesystem::temp_directory_path() / fmt::format("dunkdash-replay-{}.jsonl", ::getpid())).string();
}

}  // namespace

std::optional<LogParting> FirstParting(std::istream& expected, std::istream& actual) {
    std::string a, b;
    for (long long line = 1;; ++line) {
        bool moreA = static_cast<bool>(std::getline(expected, a));
        bool moreB = static_cast<bool>(std::getline(actual, b));
        if (!moreA && !moreB) return std::nullopt;
        // After a last line without a newline, the failing getline leaves that old line in the
        // string.
        if (!moreA) a.clear();
        if (!moreB) b.clear();
        // An extra blank line equals the cleared string, so the flags are compared as well.
        if (moreA != moreB || a != b) return LogParting{line, a, b};
    }
}

std::string Describe(const LogParting& parting, const std::string& logName) {
    EventLine expected = Read(parting.expected), actual = Read(parting.actual);
    std::optional<long long> frame = expected.frame;
    // Frames 120 and 118 are reported as 118; a line without a frame leaves the choice to the
    // other.
    if (!frame || (actual.frame && *actual.frame < *frame)) frame = actual.frame;
    std::string where =
        frame ? fmt::format("frame {} (line {})", *frame, parting.line) : fmt::format("line {}", parting.line);
    if (expected.frame && actual.frame && *expected.frame != *actual.frame) {
        expected.what += fmt::format(" in frame {}", *expected.frame);
        actual.what += fmt::format(" in frame {}", *actual.frame);
    }
    return fmt::format("the replay parts from {} at {}: {} has {}, the replay has {}", logName, where, logName,
                       expected.what, actual.what);
}

int ReplayAndCompare(RunOptions options, const std::string& log) {
    options.headless = true;
    std::error_code error;
    // This compares the files themselves, so a link or another spelling is caught; when the events
    // file does not exist yet, it gives false and the run goes on.
    if (!log.empty() && !options.eventsFile.empty() && std::filesystem::equivalent(log, options.eventsFile, error)) {
        std::fprintf(stderr, "dunkdash: --events names the log to compare with, which the replay would overwrite\n");
        return 2;
    }
    bool temporary = options.eventsFile.empty() && !log.empty();
    if (temporary) options.eventsFile = TemporaryLog();
    int result = RunGame(options);
    // A failed run gives 1 even where RunGame returned 2.
    if (result != 0 || log.empty()) {
        if (temporary) std::filesystem::remove(options.eventsFile);
        return result == 0 ? 0 : 1;
    }
    std::ifstream expected(log), actual(options.eventsFile);
    if (!expected) {
        std::fprintf(stderr, "dunkdash: cannot read the event log '%s'\n", log.c_str());
        return 2;
    }
    std::optional<LogParting> parting = FirstParting(expected, actual);
    actual.close();
    if (temporary) std::filesystem::remove(options.eventsFile);
    if (parting) {
        std::printf("%s\n", Describe(*parting, log).c_str());
        return 1;
    }
    std::printf("the replay gives %s, line for line\n", log.c_str());
    return 0;
}
