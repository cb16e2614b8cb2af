#pragma once
// The listeners of a signal or of a shared variable's change.
//
// Rule while a raise is running: listeners added during it are not called by it; listeners
// removed during it are not called by it any more; every other listener is called exactly once,
// in the order it was added. Raises may nest. An error thrown by a listener ends the whole raise
// (signals do not catch per listener). Adding allocates; raising does not.
#include <cstdint>
#include <deque>
#include <functional>

namespace Engine {

struct ListenerId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(ListenerId, ListenerId) = default;
};

template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId Add(Listener listener) {
        ListenerId id{_nextId++};
        _entries.push_back({id, std::move(listener)});
        return id;
    }
    void Remove(ListenerId id) {
        for (auto& entry : _entries)
            if (entry.id == id) {
                entry.id = {};
                _removed = true;
            }
        if (_depth == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& entry : _entries) n += static_cast<bool>(entry.id);
        return n;
    }
    void Clear() {
        for (auto& entry : _entries) entry.id = {};
        _removed = true;
        if (_depth == 0) Compact();
    }

    void Invoke(Args... args) {
        struct Depth {  // compacts on the way out, also when a listener throws
            ListenerList& list;
            explicit Depth(ListenerList& l) : list(l) { ++list._depth; }
            ~Depth() {
                if (--list._depth == 0) list.Compact();
            }
        } depth(*this);
        size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (!_entries[i].id) continue;
            Listener& listener = _entries[i].listener;
            listener(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    void Compact() {
        if (!_removed) return;
        std::erase_if(_entries, [](const Entry& e) { return !e.id; });
        _removed = false;
    }

    std::deque<Entry> _entries;  // stable addresses: a listener may add listeners while it runs
    uint64_t _nextId = 1;
    int _depth = 0;
    bool _removed = false;
};

}  // namespace Engine
