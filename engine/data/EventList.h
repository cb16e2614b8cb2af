#pragma once
// Callbacks and event lists.
// - Callback: a parameterless callable that may be absent.
// - ProgressCallback: a callable taking one float (0 to 1).
// - EventList<>: a list of parameterless calls configured in scene data, invoked together in
//   order. EventList<T> passes a payload to each call (calls configured with a fixed argument
//   ignore it). Invoking does not catch: an error ends the whole list.
#include <functional>
#include <vector>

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

    void Add(Call call) { _calls.push_back(std::move(call)); }
    void Clear() { _calls.clear(); }
    size_t Count() const { return _calls.size(); }
    bool Empty() const { return _calls.empty(); }
    void Invoke(Args... args) const {
        for (size_t i = 0; i < _calls.size(); ++i) _calls[i](args...);
    }

private:
    std::vector<Call> _calls;
};

}  // namespace Engine
