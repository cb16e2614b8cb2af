// A process killed in the middle of a stream of writes loses none of the writes that returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "TempDir.h"
#include "engine/services/Settings.h"

using Engine::Log;
using Engine::LogLevel;
using Engine::Settings;

namespace {

constexpr int kRoundStride = 1000000;

std::string KeyOf(int round, int step) { return "round" + std::to_string(round) + ".step" + std::to_string(step); }

// The child: even steps add a key, odd steps overwrite "LevelIndex"; each step is reported through
// `report` only after its write returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, int round, int report) {
    Log log(false);
    Settings settings(log, dir);
    for (int step = 0;; ++step) {
        bool ok = step % 2 == 0 ? settings.Set(KeyOf(round, step), step)
                                : settings.Set("LevelIndex", round * kRoundStride + step);
        if (!ok || write(report, &step, sizeof step) != sizeof step) _exit(3);
    }
}

// Reads the child's reports until it has sent `wanted` of them, or until the pipe closes when
// `wanted` is negative. Returns the last step reported (-1 for none).
int ReadReports(int fd, int wanted, int last) {
    int step = 0;
    for (int count = 0; wanted < 0 || count < wanted; ++count) {
        size_t got = 0;
        while (got < sizeof step) {
            ssize_t n = read(fd, reinterpret_cast<char*>(&step) + got, sizeof step - got);
            if (n <= 0) return last;
            got += static_cast<size_t>(n);
        }
        last = step;
    }
    return last;
}

}  // namespace

TEST(SettingsCrash, EveryWriteThatReturnedSurvivesAKill) {
    TempDir dir;
    std::mt19937 random(8);  // fixed: a failure reproduces
    std::uniform_int_distribution<int> reportsBeforeKill(0, 60);
    std::uniform_int_distribution<int> extraMicroseconds(0, 3000);
    constexpr int kRounds = 50;

    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(dir.path(), round, fds[1]);
        }
        close(fds[1]);
        int last = ReadReports(fds[0], reportsBeforeKill(random), -1);
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer failed on its own";
        last = ReadReports(fds[0], -1, last);  // reports already in the pipe returned before the kill
        close(fds[0]);

        Log log(false);
        Settings settings(log, dir.path());
        ASSERT_TRUE(settings.IsPersistent());
        ASSERT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u) << log.Lines().back().text;
        for (int step = 0; step <= last; step += 2)
            ASSERT_EQ(settings.Get(KeyOf(round, step), -1), step) << "round " << round << " lost step " << step;
        // The step after the last report (in flight at the kill) may have committed; none after it.
        int inFlight = last + 1;
        int firstImpossibleKey = inFlight % 2 == 0 ? inFlight + 2 : inFlight + 1;
        EXPECT_FALSE(settings.Has(KeyOf(round, firstImpossibleKey))) << "round " << round;
        int lastOverwrite = last % 2 == 1 ? last : last - 1;
        int level = settings.Get("LevelIndex", -kRoundStride) - round * kRoundStride;
        bool reported = lastOverwrite >= 1 ? level == lastOverwrite : level < 0;  // < 0: an earlier round's
        bool inFlightCommitted = inFlight % 2 == 1 && level == inFlight;
        EXPECT_TRUE(reported || inFlightCommitted) << "round " << round << ": last " << last << ", level " << level;
    }

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / Settings::kFileName).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}
