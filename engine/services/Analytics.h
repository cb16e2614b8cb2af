#pragma once
// The publisher's analytics SDK, as the game sees it: an instance that may be absent and
// progression events (a status, up to three progression levels, a score).
//
// Callers go through Instance(world): it is nullptr until Initialize and again after Shutdown, and
// a caller with no instance sends nothing. Events are appended as JSON lines to an outbox file in
// the data directory ("analytics-outbox.jsonl"), which an uploader may send and truncate:
//   {"timestamp":1714564800123,"session":"9f1c...","sequence":3,"category":"progression",
//    "status":"Complete","progression01":"Level 007","score":0}
// timestamp is Unix milliseconds when the event was sent; sequence counts the session's events from
// 1; progression02 and progression03 appear only when given.
//
// Promises:
// - Sending never blocks the frame on the disk: it stamps the event and queues it under a lock that
//   is never held during a write; a writer thread appends the queue in batches. Builds without
//   threads (the browser, whose files live in memory and reach IndexedDB in the background) write
//   inline instead, in the sending call (AnalyticsWriter::Inline).
// - Shutdown (and the destructor) writes everything still queued, then joins the thread: a clean
//   exit loses nothing.
// - A data folder removed while the game runs is made again at the next write (logged).
// - A failed write (disk full, no permission, no such folder) is logged once, not per event, and
//   never reaches the caller. The failed events stay queued (the newest kMaxBacklog of them) and go
//   out with the next batch once writing works again; a batch that failed half-way is cut off the
//   file, so the outbox holds whole lines only.
// Costs: one small allocation per event on the sending thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/System.h"

namespace Engine {

class World;

enum class ProgressionStatus { Undefined, Start, Complete, Fail };

// Who appends queued events to the outbox: a thread of the SDK's own, or the sending call itself.
enum class AnalyticsWriter { Thread, Inline };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr AnalyticsWriter kDefaultAnalyticsWriter = AnalyticsWriter::Inline;
#else
constexpr AnalyticsWriter kDefaultAnalyticsWriter = AnalyticsWriter::Thread;
#endif

const char* ProgressionStatusName(ProgressionStatus status);

struct ProgressionEvent {
    ProgressionStatus status = ProgressionStatus::Undefined;
    std::string progression01;
    std::string progression02;  // optional: "" leaves it out
    std::string progression03;  // optional: "" leaves it out
    int score = 0;
};

class Analytics final : public System {
public:
    static constexpr const char* kOutboxName = "analytics-outbox.jsonl";
    static constexpr size_t kMaxBacklog = 10000;

    // Not yet initialised: Instance() is nullptr until Initialize().
    Analytics(Log& log, std::filesystem::path directory, AnalyticsWriter writer = kDefaultAnalyticsWriter);
    ~Analytics() override;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // The world's analytics while it is initialised, else nullptr (also when the world has none).
    static Analytics* Instance(World& world);

    // Starts a session (a new random session id) and its writer thread. No effect when initialised.
    void Initialize();
    // Writes every queued event, stops the writer and ends the session.
    void Shutdown();
    bool IsInitialized() const { return _initialized; }
    const std::string& SessionId() const { return _sessionId; }
    const std::filesystem::path& Outbox() const { return _outbox; }

    // Queues an event of this session; ignored when not initialised.
    void NewProgressionEvent(ProgressionStatus status, std::string progression01, int score = 0);
    void NewProgressionEvent(ProgressionEvent event);

    // Waits until every event queued so far has been written or has failed to be. For tests and
    // for the moment the game goes to the background.
    void Flush();

private:
    struct Queued {
        ProgressionEvent event;
        long long timestamp;
        long long sequence;
    };

    void WriterLoop();
    // Writes the queue as one batch, with `lock` released meanwhile; false when that was the final
    // try at shutdown and it failed (the events are then lost).
    bool WriteBatch(std::unique_lock<std::mutex>& lock);
    std::string Format(const Queued& queued) const;
    // Appends `lines` to the outbox; "" when that worked, else why not (the file is then as it was).
    std::string Append(const std::string& lines) const;
    // Makes the outbox's folder again when it was removed while the game ran (someone cleared the
    // game's data): the events held for it are not lost. True when it made it (logged).
    bool RecreateFolder() const;
    // Logs the first failure of a run of failures, and the recovery after it.
    void ReportWrite(const std::string& failure);

    Log& _log;
    std::filesystem::path _outbox;
    AnalyticsWriter _writerKind;
    bool _initialized = false;
    std::string _sessionId;
    long long _sequence = 0;

    std::mutex _mutex;
    std::condition_variable _wake;  // the writer: events queued, or stop
    std::condition_variable _idle;  // Flush: the writer has nothing in hand
    std::deque<Queued> _queue;      // guarded by _mutex; the first _held of them failed before
    size_t _held = 0;               // guarded by _mutex
    bool _writing = false;          // guarded by _mutex: the writer holds a batch
    bool _stopping = false;         // guarded by _mutex
    std::thread _writer;

    // The writer (thread or inline) only.
    bool _failing = false;
    long long _dropped = 0;
};

}  // namespace Engine
