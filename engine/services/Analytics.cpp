/*
 * Queues progression events in memory and appends them as JSON lines to an outbox file. A send
 * stamps the event and puts it in _queue; WriteBatch then takes the whole queue, formats it and
 * appends it with the lock released, on the writer thread or in the sending call. A batch that
 * fails goes back into the queue and is counted in _held, which keeps the writer thread asleep
 * until something newer arrives. Nothing is accepted before Initialize, and Shutdown makes the
 * last attempt to write.
 */
#include "engine/services/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/World.h"

namespace Engine {

namespace {

std::string NewSessionId() {
    std::random_device device;
    std::string id;
    // Each draw is padded to eight hex digits, so the id has 32 characters; a draw of 31 gives
    // "0000001f".
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", device());
    return id;
}

long long UnixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
        case ProgressionStatus::Undefined: break;
    }
    return "Undefined";
}

Analytics::Analytics(Log& log, std::filesystem::path directory, AnalyticsWriter writer)
    : _log(log), _outbox(std::move(directory) / kOutboxName), _writerKind(writer) {}

Analytics::~Analytics() { Shutdown(); }

Analytics* Analytics::Instance(World& world) {
    Analytics* analytics = world.TryGet<Analytics>();
    return analytics && analytics->IsInitialized() ? analytics : nullptr;
}

void Analytics::Initialize() {
    if (_initialized) return;
    std::error_code ignored;  // a missing folder shows up, logged, at the first write
    std::filesystem::create_directories(_outbox.parent_path(), ignored);
    _sessionId = NewSessionId();
    _sequence = 0;
    _stopping = false;
    // The thread starts after the fields above are set: it reads _sessionId without the lock, and
    // a _stopping left true by an earlier Shutdown would end it at once.
    if (_writerKind == AnalyticsWriter::Thread) _writer = std::thread(&Analytics::WriterLoop, this);
    _initialized = true;
    _log.Info("analytics: session {} writes to {}", _sessionId, _outbox.string());
}

void Analytics::Shutdown() {
    if (!_initialized) return;
    if (_writerKind == AnalyticsWriter::Thread) {
        {
            std::lock_guard lock(_mutex);
            // Set under the lock so that the writer cannot test its condition, miss the
            // notification and then sleep on, which would hang the join.
            _stopping = true;
        }
        _wake.notify_one();
        _writer.join();
    } else {
        std::unique_lock lock(_mutex);
        _stopping = true;
        // With _stopping set this is the final try: events held from earlier failures get one more
        // write, and are lost if it fails.
        if (!_queue.empty()) WriteBatch(lock);
        _queue.clear();
        _held = 0;
    }
    _initialized = false;
}

void Analytics::NewProgressionEvent(ProgressionStatus status, std::string progression01, int score) {
    NewProgressionEvent(ProgressionEvent{status, std::move(progression01), {}, {}, score});
}

void Analytics::NewProgressionEvent(ProgressionEvent event) {
    if (!_initialized) return;
    // The sequence number is taken outside the lock, so events must be sent from one thread.
    Queued queued{std::move(event), UnixMilliseconds(), ++_sequence};
    std::unique_lock lock(_mutex);
    _queue.push_back(std::move(queued));
    if (_writerKind == AnalyticsWriter::Inline) {
        WriteBatch(lock);
        return;
    }
    lock.unlock();
    _wake.notify_one();
}

void Analytics::Flush() {
    if (!_initialized) return;
    std::unique_lock lock(_mutex);
    // Held events count as done because they have already failed: with 3 queued and _held at 3 the
    // wait ends. _writing covers the time when the queue is empty but its events are still on
    // their way to the file.
    _idle.wait(lock, [&] { return !_writing && _queue.size() == _held; });
}

void Analytics::WriterLoop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // Events that failed wait for newer ones (or the shutdown) before the next try.
        _wake.wait(lock, [&] { return _stopping || _queue.size() > _held; });
        // The queue is empty here only when stopping. After a successful last batch the loop comes
        // round once more and leaves this way; a failed last batch leaves through the false
        // result.
        if (_queue.empty() || !WriteBatch(lock)) break;
    }
    _queue.clear();
    _held = 0;
    _idle.notify_all();
}

bool Analytics::WriteBatch(std::unique_lock<std::mutex>& lock) {
    // Read before the lock is released. If Shutdown sets _stopping during the write, a failure
    // still puts the events back, and the loop then makes the final try.
    bool finalTry = _stopping;
    std::deque<Queued> batch;
    batch.swap(_queue);
    _held = 0;
    _writing = true;
    lock.unlock();

    std::string lines;
    for (const Queued& queued : batch) lines += Format(queued);
    std::string failure = Append(lines);
    ReportWrite(failure);

    lock.lock();
    if (!failure.empty() && finalTry) {
        _log.Error("analytics: {} events could not be written to {} and are lost", batch.size(), _outbox.string());
    } else if (!failure.empty()) {
        // Failed events go back ahead of the newer ones, oldest dropped beyond the backlog.
        batch.insert(batch.end(), std::make_move_iterator(_queue.begin()), std::make_move_iterator(_queue.end()));
        // With 9,998 failed events and 5 that arrived during the write, the 3 oldest go and
        // _dropped grows by 3.
        while (batch.size() > kMaxBacklog) {
            batch.pop_front();
            ++_dropped;
        }
        _queue.swap(batch);
        // Events that arrived during the failed write count as held too: 3 failed and 2 new give
        // 5, so the writer thread waits for a sixth or for the stop.
        _held = _queue.size();
    }
    _writing = false;
    _idle.notify_all();
    return failure.empty() || !finalTry;
}

std::string Analytics::Format(const Queued& queued) const {
    const ProgressionEvent& event = queued.event;
    nlohmann::ordered_json line = {
        {"timestamp", queued.timestamp},
        {"session", _sessionId},
        {"sequence", queued.sequence},
        {"category", "progression"},
        {"status", ProgressionStatusName(event.status)},
        {"progression01", event.progression01},
    };
    if (!event.progression02.empty()) line["progression02"] = event.progression02;
    if (!event.progression03.empty()) line["progression03"] = event.progression03;
    line["score"] = event.score;
    // Level strings come from data: bytes that are not UTF-8 are replaced rather than thrown on.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string Analytics::Append(const std::string& lines) const {
    std::error_code error;
    std::uintmax_t before = std::filesystem::file_size(_outbox, error);
    bool sizeKnown = !error;
    std::FILE* file = std::fopen(_outbox.c_str(), "ab");
    if (!file && errno == ENOENT && RecreateFolder()) file = std::fopen(_outbox.c_str(), "ab");
    if (!file) return std::strerror(errno);
    int reason = 0;  // the first error of the three steps
    // Every step runs even after one has failed, so the file is closed in each case. The first
    // errno is the one reported, or EIO when the failing step set none.
    auto check = [&](bool stepOk) {
        if (!stepOk && !reason) reason = errno ? errno : EIO;
    };
    errno = 0;
    check(std::fwrite(lines.data(), 1, lines.size(), file) == lines.size());
    check(std::fflush(file) == 0);
    check(std::fclose(file) == 0);
    if (!reason) return "";
    // Part of the batch may have reached the file, and the next try writes the whole batch again.
    // The cut comes after the close, when no buffered bytes can follow it.
    if (sizeKnown) std::filesystem::resize_file(_outbox, before, error);
    return std::strerror(reason);
}

bool Analytics::RecreateFolder() const {
    std::error_code error;
    std::filesystem::path folder = _outbox.parent_path();
    if (folder.empty() || std::filesystem::exists(folder, error)) return false;  // not a removed folder
    if (!std::filesystem::create_directories(folder, error)) return false;
    _log.Warning("analytics: the data folder {} was removed while the game ran; made it again", folder.string());
    return true;
}

void Analytics::ReportWrite(const std::string& failure) {
    // _failing holds the previous result, so only changes are logged: two failures followed by two
    // successes give one error and one recovery line.
    if (!failure.empty() && !_failing)
        _log.Error("analytics: cannot write to {}: {}; events are kept and retried", _outbox.string(), failure);
    if (failure.empty() && _failing) {
        _log.Info("analytics: writing to {} works again ({} events were dropped meanwhile)", _outbox.string(),
                  _dropped);
        _dropped = 0;
    }
    _failing = !failure.empty();
}

}  // namespace Engine
