// A player who taps at random, through the real executable: on every level, many seeded sequences
// of single, double and triple taps in an uneven rhythm, each playing one run of the level. Every
// run must end in a win or a loss within the level's length plus a margin: a run that goes on
// without an outcome leaves the player with no way out, and no run may need the runner's safety
// net. The win rates it prints are the random tapper's column of docs/levels.md; scripts/sweep
// plays the same tapper (and others) thousands of times (docs/sweep.md).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "GameRun.h"

using namespace E2E;

namespace {

constexpr int kLevels = 10;
constexpr int kRunsPerLevel = 30;
constexpr double kIntroduction = 3.5;  // from the start of gameplay until the run is let go
constexpr double kMargin = 6;          // jumps, the dunk, and a frame or two of slack

// Taps from 0.5 s on: groups of one (most), two or three taps 0.08 to 0.3 s apart, the groups 0.3 to
// 2.6 s apart. Positions are the middle of the screen, where the end panel's button is too.
std::string TapAtRandom(unsigned seed, double seconds) {
    std::mt19937 random(seed);
    std::discrete_distribution<int> groupSize({0, 60, 28, 12});
    std::uniform_real_distribution<double> within(0.08, 0.3), between(0.3, 2.6);
    std::ostringstream out;
    for (double t = 0.5; t < seconds; t += between(random)) {
        for (int n = groupSize(random), k = 0; k < n; ++k, t += within(random))
            out << fmt::format("{:.3f}s tap 50% 50%\n", t);
    }
    return out.str();
}

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The runner's speed: set on the level's player, or else in the player template it places.
double RunnerSpeed(const nlohmann::json& player) {
    for (auto& component : player.value("components", nlohmann::json::array()))
        if (component["type"] == "PlayerController") return component["Speed"];
    if (!player.contains("template")) return 0;
    return RunnerSpeed(ReadJson(DD_SOURCE_DIR "/content/levels/" + player["template"].get<std::string>())["root"]);
}

// The longest a level's run can take: its road (the control polygon, which is never shorter than the
// curve) at the runner's speed, after the introduction.
double LongestRun(int level) {
    nlohmann::json root = ReadJson(fmt::format("{}/content/levels/level_{:02d}.json", DD_SOURCE_DIR, level))["root"];
    double length = 0, speed = 0;
    for (auto& child : root["children"]) {
        if (child.value("name", "") == "Player" || child.contains("template"))
            speed = std::max(speed, RunnerSpeed(child));
        for (auto& component : child.value("components", nlohmann::json::array())) {
            if (component["type"] != "TrackInfo") continue;
            auto& points = component["Track"]["_points"];
            for (size_t i = 1; i < points.size(); ++i) {
                double dx = points[i][0].get<double>() - points[i - 1][0].get<double>();
                double dy = points[i][1].get<double>() - points[i - 1][1].get<double>();
                double dz = points[i][2].get<double>() - points[i - 1][2].get<double>();
                length += std::sqrt(dx * dx + dy * dy + dz * dz);
            }
        }
    }
    EXPECT_GT(speed, 0) << "level " << level << ": no PlayerController speed found";
    EXPECT_GT(length, 0) << "level " << level << ": no track found";
    return speed > 0 ? kIntroduction + length / speed + kMargin : kIntroduction + kMargin;
}

// The first run of a play-through: its outcome and how long it took from the start of gameplay
// (negative when it had none).
struct FirstRun {
    std::string outcome;
    double seconds = -1;
};

FirstRun FirstRunOf(const RunResult& run) {
    double startedAt = -1;
    for (auto& event : run.events) {
        if (event["kind"] != "signal") continue;
        const std::string id = event["id"];
        if (id == "OnGameplayStart" && startedAt < 0) startedAt = event["time"];
        if ((id == kLevelWon || id == kLevelFailed) && startedAt >= 0)
            return {id, event["time"].get<double>() - startedAt};
    }
    return {};
}

class RandomTapper : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(RandomTapper, EveryRunEndsInAWinOrALossInTime) {
    int level = GetParam();
    double longest = LongestRun(level);
    int won = 0, failed = 0;
    for (int k = 0; k < kRunsPerLevel; ++k) {
        auto dir = Scratch(fmt::format("random{}-{}", level, k));
        unsigned seed = level * 1000 + k;
        std::string taps = Script(dir, TapAtRandom(seed, longest + 10));
        // Stops at the next level's load, or well after the run should have ended.
        RunResult run = Play(dir, fmt::format("--level {} --input {} --until-loads 2 --seconds {}", level, taps,
                                              std::ceil(longest + 10)));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        FirstRun first = FirstRunOf(run);
        EXPECT_FALSE(first.outcome.empty()) << "level " << level << ", seed " << seed << ": no outcome";
        EXPECT_LE(first.seconds, longest) << "level " << level << ", seed " << seed;
        EXPECT_TRUE(run.Signals("onRunnerLost").empty())
            << "level " << level << ", seed " << seed << ": the road let the runner through (the safety net caught it)";
        won += first.outcome == kLevelWon;
        failed += first.outcome == kLevelFailed;
        std::filesystem::remove_all(dir);
    }
    std::printf("random taps: level %2d  runs %d  won %2d (%3.0f%%)  failed %2d  stuck %d\n", level, kRunsPerLevel, won,
                100.0 * won / kRunsPerLevel, failed, kRunsPerLevel - won - failed);
}

INSTANTIATE_TEST_SUITE_P(Levels, RandomTapper, ::testing::Range(1, kLevels + 1));
