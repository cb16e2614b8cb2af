// Where two event logs of one recording part: the first differing line, named by its frame and
// what each log has there, including a log that ends early.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ReplayCompare.h"

namespace {

// The frames are 200, 209 and 212, so kOpen can stand between the other two with the log still in
// frame order. Only the variable event carries a value.
const std::string kJump = R"({"frame":200,"id":"onJumpRequested","kind":"signal","time":3.3})";
const std::string kWin = R"({"frame":212,"id":"OnLevelWin","kind":"signal","time":3.5})";
const std::string kOpen = R"({"frame":209,"id":"isOpen","kind":"variable","time":3.45,"value":true})";

// The argument order matters: the first log is the one Describe calls by the given name, the
// second is "the replay". An empty result means the logs agree.
std::optional<LogParting> Parting(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected), b(actual);
    return FirstParting(a, b);
}

TEST(ReplayCompare, TheSameLogsDoNotPart) {
    EXPECT_FALSE(Parting(kJump + "\n" + kWin + "\n", kJump + "\n" + kWin + "\n"));
    EXPECT_FALSE(Parting("", ""));
}

// `line` counts from 1. `name` becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct Case {
    const char* name;
    std::string expected, actual;
    long long line;
    std::string description;
};

class ReplayCompareParting : public ::testing::TestWithParam<Case> {};

// The ASSERT ends the test before an empty optional could be dereferenced.
TEST_P(ReplayCompareParting, NamesTheFirstFrameAndWhatEachLogHasThere) {
    const Case& c = GetParam();
    std::optional<LogParting> parting = Parting(c.expected, c.actual);
    ASSERT_TRUE(parting);
    EXPECT_EQ(parting->line, c.line);
    EXPECT_EQ(Describe(*parting, "web.jsonl"), c.description);
}

// The headline takes the earlier frame: with 212 against 209 it says 209, and each side then adds
// its own frame. If one side has ended or is no event, the other side's frame is used, 212 and 200
// here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayCompareParting,
    ::testing::Values(
        Case{"AnotherSignalEarlier", kJump + "\n" + kWin + "\n", kJump + "\n" + kOpen + "\n" + kWin + "\n", 2,
             "the replay parts from web.jsonl at frame 209 (line 2): web.jsonl has signal OnLevelWin at time 3.5 in "
             "frame 212, the replay has variable isOpen = true at time 3.45 in frame 209"},
        Case{"AValueDiffers", kOpen + "\n",
             R"({"frame":209,"id":"isOpen","kind":"variable","time":3.45,"value":false})", 1,
             "the replay parts from web.jsonl at frame 209 (line 1): web.jsonl has variable isOpen = true at time "
             "3.45, the replay has variable isOpen = false at time 3.45"},
        Case{"TheReplayEndsEarly", kJump + "\n" + kWin + "\n", kJump + "\n", 2,
             "the replay parts from web.jsonl at frame 212 (line 2): web.jsonl has signal OnLevelWin at time 3.5, "
             "the replay has nothing: the log ends"},
        Case{"TheLogIsNotAnEventLog", "frame 0.016\n", kJump + "\n", 1,
             "the replay parts from web.jsonl at frame 200 (line 1): web.jsonl has 'frame 0.016', the replay has "
             "signal onJumpRequested at time 3.3"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
