/*
 * Sends progression events to Analytics and reads back the outbox, a file with one JSON object per
 * line in a temporary folder. Events count only between Initialize and Shutdown; each gets its
 * session's id and a running sequence number and goes to a writer, which is either a thread or
 * inline in the sending call. With the thread, a test must call Flush or Shutdown, or destroy the
 * object, before it reads the file. The failure tests put something unwritable at the outbox path
 * and check what is logged, kept or lost.
 */
#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "TempDir.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using Engine::Analytics;
using Engine::Log;
using Engine::LogLevel;
using Engine::ProgressionStatus;
using nlohmann::json;

namespace {

// A line cut short or run together with the next makes json::parse throw, which fails the calling
// test. The newline after the last event adds no empty entry, since getline then finds nothing
// more.
std::vector<json> OutboxLines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// Uses the system clock because event timestamps are compared with it as milliseconds since the
// epoch.
long long NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Counts matching log lines, not occurrences: each comparison adds 0 or 1, even if the fragment
// stands twice in a line.
size_t CountLines(const Log& log, std::string_view fragment) {
    size_t n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
}

}  // namespace

TEST(Analytics, TheInstanceIsAbsentUntilInitialisedAndAfterShutdown) {
    TempDir dir;
    Engine::World world(TestSupport::QuietWorld());
    EXPECT_EQ(Analytics::Instance(world), nullptr);  // no SDK in this world at all
    Analytics& analytics = world.AddSystem<Analytics>(world.log(), dir.path());
    // Adding the system is not enough; the instance appears only once Initialize has run.
    EXPECT_EQ(Analytics::Instance(world), nullptr);
    analytics.NewProgressionEvent(ProgressionStatus::Start, "Level 000");  // before the SDK runs: dropped
    analytics.Initialize();
    EXPECT_EQ(Analytics::Instance(world), &analytics);
    analytics.Shutdown();
    EXPECT_EQ(Analytics::Instance(world), nullptr);
    analytics.NewProgressionEvent(ProgressionStatus::Fail, "Level 000");
    // Neither the event sent too early nor the one sent too late was written, and starting and
    // stopping alone creates no file.
    EXPECT_FALSE(std::filesystem::exists(analytics.Outbox()));
}

TEST(Analytics, AppendsEachEventAsAJsonLineOfItsSession) {
    TempDir dir;
    Log log(false);
    Analytics analytics(log, dir.path());
    analytics.Initialize();
    long long before = NowMilliseconds();
    // The explicit score of 0 must appear in the line, so zero may not be treated as "no score".
    analytics.NewProgressionEvent(ProgressionStatus::Start, "Level 007", 0);
    analytics.NewProgressionEvent({ProgressionStatus::Complete, "World 2", "Level 042", "Bonus", 120});
    analytics.NewProgressionEvent(ProgressionStatus::Fail, "Level -005");
    long long after = NowMilliseconds();
    std::string session = analytics.SessionId();
    analytics.Shutdown();

    std::vector<json> lines = OutboxLines(analytics.Outbox());
    ASSERT_EQ(lines.size(), 3u);
    // Comparing the whole object also catches extra keys, such as an empty progression02. The
    // timestamp is copied from the line itself because its exact value can't be known; the bounds
    // below check it.
    EXPECT_EQ(lines[0], (json{{"timestamp", lines[0]["timestamp"]},
                              {"session", session},
                              {"sequence", 1},
                              {"category", "progression"},
                              {"status", "Start"},
                              {"progression01", "Level 007"},
                              {"score", 0}}));
    EXPECT_GE(lines[0]["timestamp"].get<long long>(), before);
    EXPECT_LE(lines[2]["timestamp"].get<long long>(), after);
    EXPECT_EQ(lines[1]["status"], "Complete");
    EXPECT_EQ(lines[1]["progression02"], "Level 042");
    EXPECT_EQ(lines[1]["progression03"], "Bonus");
    EXPECT_EQ(lines[1]["score"], 120);
    EXPECT_EQ(lines[2]["status"], "Fail");
    EXPECT_EQ(lines[2]["sequence"], 3);
    EXPECT_EQ(session.size(), 32u);
}

TEST(Analytics, ACleanExitWritesEveryQueuedEventAndSessionsAppend) {
    TempDir dir;
    Log log(false);
    std::string firstSession;
    for (int session = 0; session < 2; ++session) {
        Analytics analytics(log, dir.path());
        analytics.Initialize();
        if (session == 0) firstSession = analytics.SessionId();
        // Sends far more than one event per session without a Flush, so the destructor has a queue
        // to drain before it returns.
        for (int i = 0; i < 1500; ++i) analytics.NewProgressionEvent(ProgressionStatus::Start, std::to_string(i));
    }  // the destructor shuts down without an explicit Flush
    std::vector<json> lines = OutboxLines(dir / Analytics::kOutboxName);
    ASSERT_EQ(lines.size(), 3000u);
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i]["sequence"], i % 1500 + 1);
        ASSERT_EQ(lines[i]["progression01"], std::to_string(i % 1500));
        // Compares two truth values: the first 1500 lines must carry the first session's id, and
        // the later ones must not.
        ASSERT_EQ(lines[i]["session"] == firstSession, i < 1500) << i;
    }
}

TEST(Analytics, LevelStringsThatAreNotUtf8AreWrittenNotThrown) {
    TempDir dir;
    Log log(false);
    Analytics analytics(log, dir.path());
    analytics.Initialize();
    // By default nlohmann::json throws when it dumps invalid UTF-8. Here each of the two bad bytes
    // has to come out as one replacement character, with the rest of the text intact.
    analytics.NewProgressionEvent(ProgressionStatus::Start, "Level \xFF\xFE");
    analytics.Shutdown();
    std::vector<json> lines = OutboxLines(analytics.Outbox());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["progression01"], "Level \xEF\xBF\xBD\xEF\xBF\xBD");  // U+FFFD twice
}

TEST(Analytics, SendingNeverWaitsForTheDisk) {
    TempDir dir;
    std::filesystem::path outbox = dir / Analytics::kOutboxName;
    ASSERT_EQ(mkfifo(outbox.c_str(), 0600), 0);  // the writer blocks in open until someone reads
    Log log(false);
    Analytics analytics(log, dir.path());
    analytics.Initialize();
    // Sending runs on its own thread so that the test can give up after five seconds if a call
    // blocks, instead of hanging with it.
    auto sending = std::async(std::launch::async, [&] {
        for (int i = 0; i < 200; ++i) analytics.NewProgressionEvent(ProgressionStatus::Complete, "Level 001");
    });
    ASSERT_EQ(sending.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "sending waited for the blocked writer";

    int fd = open(outbox.c_str(), O_RDONLY);  // unblocks the writer
    std::string received;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::count(received.begin(), received.end(), '\n') < 200 && std::chrono::steady_clock::now() < deadline) {
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) received.append(buffer, static_cast<size_t>(n));
        if (n == 0) usleep(1000);  // between two batches nobody has the pipe open for writing
    }
    // Shut down while the reading end is still open. A pipe without a reader would block the
    // writer's next open, or raise SIGPIPE on a write.
    analytics.Shutdown();
    close(fd);
    EXPECT_EQ(std::count(received.begin(), received.end(), '\n'), 200);
}

namespace {

// Places where the outbox cannot be written.
struct Blocked {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    void (*block)(const std::filesystem::path& outbox);
    void (*unblock)(const std::filesystem::path& outbox);
};

// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would dump
// the struct's raw bytes.
void PrintTo(const Blocked& value, std::ostream* out) { *out << value.name; }

// A folder at the path makes opening the outbox for writing fail.
void FolderInItsPlace(const std::filesystem::path& outbox) { std::filesystem::create_directory(outbox); }
// Also undoes FullDisk, since remove deletes a symlink itself and not the device it points to.
void RemoveFolder(const std::filesystem::path& outbox) { std::filesystem::remove(outbox); }
// Opening /dev/full succeeds, but each write to it fails with "no space left", so this covers
// errors that show up only after the open.
void FullDisk(const std::filesystem::path& outbox) { std::filesystem::create_symlink("/dev/full", outbox); }

}  // namespace

// Both writers: the thread of desktop and phone builds, and the inline one of the browser build.
class AnalyticsWriteFailure : public ::testing::TestWithParam<std::tuple<Blocked, Engine::AnalyticsWriter>> {};

// Events that fail to be written are kept, and once the path is free they go out in their original
// order, ahead of newer ones.
TEST_P(AnalyticsWriteFailure, IsLoggedOnceAndTheEventsGoOutWhenWritingWorksAgain) {
    const Blocked& place = std::get<0>(GetParam());
    TempDir dir;
    std::filesystem::path outbox = dir / Analytics::kOutboxName;
    place.block(outbox);
    Log log(false);
    Analytics analytics(log, dir.path(), std::get<1>(GetParam()));
    analytics.Initialize();
    for (int i = 0; i < 5; ++i) {
        analytics.NewProgressionEvent(ProgressionStatus::Start, "Level " + std::to_string(i));
        // Flushing after each event forces separate attempts, so five failures in a row must still
        // give a single log line.
        analytics.Flush();
    }
    EXPECT_EQ(CountLines(log, "cannot write to"), 1u);

    place.unblock(outbox);
    analytics.NewProgressionEvent(ProgressionStatus::Complete, "Level 5");
    analytics.Flush();
    EXPECT_TRUE(log.Contains("works again"));
    analytics.Shutdown();
    std::vector<json> lines = OutboxLines(outbox);
    // Five held back plus the one sent after the path was freed, none lost or written twice.
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[i]["progression01"], "Level " + std::to_string(i));
}

// Two places times two writers give four cases, named for example FullDiskInline.
INSTANTIATE_TEST_SUITE_P(
    Places, AnalyticsWriteFailure,
    ::testing::Combine(::testing::Values(Blocked{"FolderInItsPlace", FolderInItsPlace, RemoveFolder},
                                         Blocked{"FullDisk", FullDisk, RemoveFolder}),
                       ::testing::Values(Engine::AnalyticsWriter::Thread, Engine::AnalyticsWriter::Inline)),
    [](const auto& info) {
        bool inline_ = std::get<1>(info.param) == Engine::AnalyticsWriter::Inline;
        return std::string(std::get<0>(info.param).name) + (inline_ ? "Inline" : "Thread");
    });

class AnalyticsAtShutdown : public ::testing::TestWithParam<Engine::AnalyticsWriter> {};

TEST_P(AnalyticsAtShutdown, EventsThatStillCannotBeWrittenAreReportedLost) {
    TempDir dir;
    // Never unblocked, so the events are still unwritten when the object is destroyed at the end
    // of the inner scope.
    FullDisk(dir / Analytics::kOutboxName);
    Log log(false);
    {
        Analytics analytics(log, dir.path(), GetParam());
        analytics.Initialize();
        for (int i = 0; i < 3; ++i) analytics.NewProgressionEvent(ProgressionStatus::Fail, "Level 001");
    }
    EXPECT_EQ(CountLines(log, "cannot write to"), 1u);
    // The final error gives the number lost, here all three sent, and comes on top of the single
    // warning about the failed write.
    EXPECT_TRUE(log.Contains("3 events could not be written", LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Writers, AnalyticsAtShutdown,
                         ::testing::Values(Engine::AnalyticsWriter::Thread, Engine::AnalyticsWriter::Inline));

// Reads the file after each send with no Flush in between, which only works because the inline
// writer finishes before the call returns. The loop starts at 1 to match the sequence numbers.
TEST(Analytics, TheInlineWriterHasEachEventInTheOutboxWhenSendingReturns) {
    TempDir dir;
    Log log(false);
    Analytics analytics(log, dir.path(), Engine::AnalyticsWriter::Inline);
    analytics.Initialize();
    for (int i = 1; i <= 3; ++i) {
        analytics.NewProgressionEvent(ProgressionStatus::Complete, "Level " + std::to_string(i));
        std::vector<json> lines = OutboxLines(analytics.Outbox());
        ASSERT_EQ(lines.size(), static_cast<size_t>(i));
        EXPECT_EQ(lines.back()["sequence"], i);
        EXPECT_EQ(lines.back()["progression01"], "Level " + std::to_string(i));
    }
    analytics.Shutdown();
    EXPECT_EQ(OutboxLines(analytics.Outbox()).size(), 3u);
}
