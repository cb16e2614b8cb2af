#pragma once
// Callbacks and event lists.
// - Callback: a parameterless callable that may be absent.
// - ProgressCallback: a callable taking one float (0 to 1).
// - EventList<>: a list of parameterless calls configured in scene data, invoked together in
//   order. EventList<T> passes a payload to each call (calls configured with a fixed argument
//   ignore it). Invoking does not catch: an error ends the whole list.
//
// A call configured in scene data names its scene target (and an object argument) through
// handles that it reads when it runs: Instantiate remaps them like any other handle in Reflect,
// so the calls of a copy reach the copied objects. Invoking allocates nothing.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

using Callback = std::function<void()>;
using ProgressCallback = std::function<void(float)>;

// Calls `callback` when it is present.
inline void InvokeIfPresent(const Callback& callback) {
    if (callback) callback();
}

template <class... Args>
class EventList {
public:
    using Call = std::function<void(Args...)>;

    // One call. `run` receives its own entry so that it reads `target` and `argument` as they
    // are now; an absent target throws NullReferenceError when the call runs.
    struct Entry {
        Handle<Object> target;
        Handle<Object> argument;
        std::function<void(const Entry&, Args...)> run;

        template <class V>
        void Reflect(V& v) {
            v.Field("target", target);
            v.Field("argument", argument);
        }
    };

    void Add(Call call) {
        _entries.push_back({{}, {}, [call = std::move(call)](const Entry&, Args... args) { call(args...); }});
    }
    void Add(Entry entry) { _entries.push_back(std::move(entry)); }
    void Clear() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    void Invoke(Args... args) const {
        for (size_t i = 0; i < _entries.size(); ++i) _entries[i].run(_entries[i], args...);
    }

    template <class V>
    void Reflect(V& v) {
        v.Field("calls", _entries);
    }

private:
    std::vector<Entry> _entries;
};

}  // namespace Engine
