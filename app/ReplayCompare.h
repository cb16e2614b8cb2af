#pragma once
// `dunkdash replay RECORDING [--compare LOG]`: plays a run recording (app/RunReplay.h) headless and,
// with --compare, names the first frame and signal at which its event log (app/EventLog.h) parts
// from LOG: the log that another build, processor or the browser page wrote from the same
// recording. A recording gives one log on every target; where two differ, the first parting line
// is where to start looking (docs/decisions.md, "One run on every target").
#include <istream>
#include <optional>
#include <string>

#include "app/RunOptions.h"

struct LogParting {
    long long line = 0;    // counted from 1
    std::string expected;  // the line there in the given log; empty past its end
    std::string actual;    // and in the replay's
};

// The first line at which two event logs differ; none when they are the same, line for line.
std::optional<LogParting> FirstParting(std::istream& expected, std::istream& actual);

// One line for a person: the frame at which the logs part (the earlier of the two lines'), then
// what each log has there ("signal OnLevelWin", "variable isOpen = true", "nothing: the log ends").
std::string Describe(const LogParting& parting, const std::string& logName);

// The subcommand: plays `options.replayFile` headless, writing its events to `options.eventsFile`
// (or a temporary file), and compares them with `log` when one is given. Returns 0 when the logs
// agree (or nothing was to be compared), 1 when they part or the run failed, 2 when `log` cannot be read.
int ReplayAndCompare(RunOptions options, const std::string& log);
