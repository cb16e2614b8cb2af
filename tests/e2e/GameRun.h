#pragma once
// Runs `dunkdash --headless` with a fresh data folder (or a given one) and reads back what the
// run wrote: its exit code, its output, its --events lines and the analytics outbox.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace E2E {

// Ids of the game's shared assets that the runs are read by.
inline constexpr const char* kLevelWon = "OnLevelWin";
inline constexpr const char* kLevelFailed = "OnLevelFail";
inline constexpr const char* kLevelIndexSent = "dataLoaded";
inline constexpr const char* kNextRequested = "RequestNextLevel";
inline constexpr const char* kReloadRequested = "RequestReloadLevel";

inline std::filesystem::path Scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("dunkdash-e2e-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct RunResult {
    int exitCode = -1;
    std::string output;
    std::vector<nlohmann::json> events;

    // The signals of one id, in order.
    std::vector<nlohmann::json> Signals(const std::string& id) const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e["kind"] == "signal" && e["id"] == id) out.push_back(e);
        return out;
    }
    // The int payloads of an IntSignal, in order.
    std::vector<int> Values(const std::string& id) const {
        std::vector<int> out;
        for (auto& e : Signals(id)) out.push_back(e.value("value", -1));
        return out;
    }
    // The frame of the first signal of `id`, or -1.
    long long FirstFrame(const std::string& id) const {
        auto s = Signals(id);
        return s.empty() ? -1 : s.front()["frame"].get<long long>();
    }
};

// `dunkdash ARGUMENTS`, after `wrapper` (such as "timeout 5 "): its exit code and output (stdout
// and stderr).
inline RunResult Run(const std::string& arguments, const std::string& wrapper = "") {
    std::string command = wrapper + DD_DUNKDASH + " " + arguments + " 2>&1";
    RunResult run;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
        int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// `arguments` come after "--headless --data-dir DIR --events FILE"; the events go to `events`,
// by default into the data folder.
inline RunResult Play(const std::filesystem::path& dataDir, const std::string& arguments,
                      std::filesystem::path events = {}) {
    if (events.empty()) events = dataDir / "events.jsonl";
    RunResult run = Run(std::string("--headless --content ") + DD_SOURCE_DIR "/content" + " --data-dir " +
                        dataDir.string() + " --events " + events.string() + " " + arguments);
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) run.events.push_back(nlohmann::json::parse(line));
    return run;
}

inline std::vector<nlohmann::json> Outbox(const std::filesystem::path& dataDir) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dataDir / "analytics-outbox.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

inline std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string Script(const std::filesystem::path& dir, const std::string& text) {
    std::filesystem::path file = dir / "input.txt";
    std::ofstream(file) << text;
    return file.string();
}

}  // namespace E2E
