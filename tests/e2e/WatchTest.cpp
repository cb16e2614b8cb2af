// `dunkdash --headless --watch` on a copy of the content: a level file changed on disk is played
// again as changed; a broken one is reported with its place and the running level is kept.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"

extern char** environ;

namespace {

// The executable running in the background, its output read as it comes.
class LiveRun {
public:
    explicit LiveRun(std::vector<std::string> arguments) {
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        arguments.insert(arguments.begin(), DD_DUNKDASH);
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, DD_DUNKDASH, &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        _out = pipe[0];
    }
    ~LiveRun() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);  // a headless run does not stop for SIGTERM
            ::waitpid(_pid, nullptr, 0);
        }
        if (_out >= 0) ::close(_out);
    }

    // Reads until the output since the last call holds `text`; false after `seconds`.
    bool WaitFor(const std::string& text, double seconds = 30) { return WaitForEach({text}, seconds); }

    // The same for several texts that may come in any order (the watcher's first look and the end of
    // a run race each other); what follows the last of them is left for the next call.
    bool WaitForEach(const std::vector<std::string>& texts, double seconds = 30) {
        auto missing = [&] {
            for (const std::string& text : texts)
                if (_unread.find(text) == std::string::npos) return true;
            return false;
        };
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (missing()) {
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
            if (left <= 0) return false;
            pollfd fd{_out, POLLIN, 0};
            if (::poll(&fd, 1, left) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::read(_out, buffer, sizeof buffer);
            if (n <= 0) return false;  // the run ended
            _unread.append(buffer, static_cast<size_t>(n));
            all.append(buffer, static_cast<size_t>(n));
        }
        size_t consumed = 0;
        for (const std::string& text : texts) consumed = std::max(consumed, _unread.find(text) + text.size());
        _unread.erase(0, consumed);
        return true;
    }

    std::string all;  // everything the run printed

private:
    pid_t _pid = -1;
    int _out = -1;
    std::string _unread;
};

// Replaces the file at once (written beside it, then renamed), as editors save.
void Replace(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temporary = file;
    temporary += ".new";
    std::ofstream(temporary, std::ios::binary) << text;
    std::filesystem::rename(temporary, file);
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(Watch, AChangedLevelFileIsPlayedAgainAsChangedAndABrokenOneKeepsTheRunningLevel) {
    std::filesystem::path dir = E2E::Scratch("watch");
    std::filesystem::copy(std::filesystem::path(DD_SOURCE_DIR) / "content", dir / "content",
                          std::filesystem::copy_options::recursive);
    std::filesystem::path level = dir / "content/levels/level_03.json";
    // No input: the run fails at the level's first hazard and waits on the lose screen.
    LiveRun run({"--headless", "--watch", "--content", (dir / "content").string(), "--data-dir",
                 (dir / "data").string(), "--level", "3", "--seconds", "100000"});
    ASSERT_TRUE(run.WaitForEach({"level Level_03 ", "watch: watching " + level.string()})) << run.all;

    // The level renamed throughout: the reloaded level runs (and fails) under its new name.
    Replace(level, ReplaceAll(ReadFile(level), "Level_03", "Level_3W"));
    ASSERT_TRUE(run.WaitFor("watch: reloaded " + level.string())) << run.all;
    ASSERT_TRUE(run.WaitFor("level Level_3W ")) << run.all;

    // Cut short: reported with its place; the running level stays (no reload, no new level).
    Replace(level, "{\"root\": {\"name\": ");
    ASSERT_TRUE(run.WaitFor(level.string() + ":1: invalid JSON")) << run.all;
    ASSERT_TRUE(run.WaitFor("watch: " + level.string() + " has 1 problems; the running level is kept")) << run.all;
    EXPECT_FALSE(run.WaitFor("level Level_", 1.5)) << run.all;
    std::filesystem::remove_all(dir);
}
