#pragma once
// Event assets. Raising one calls every listener at once, before Raise returns (see ListenerList
// for the rule when listeners come and go during a raise).
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/ListenerList.h"

namespace Engine {

class GameObject;

template <class... Payload>
class SignalOf : public Asset {
public:
    using Listener = typename ListenerList<Payload...>::Listener;

    void Raise(Payload... payload) { _listeners.Invoke(payload...); }
    ListenerId AddListener(Listener listener) { return _listeners.Add(std::move(listener)); }
    void RemoveListener(ListenerId id) { _listeners.Remove(id); }
    size_t ListenerCount() const { return _listeners.Count(); }

    template <class V>
    void Reflect(V& v) {
        v.Handler("Raise", &SignalOf::Raise);
    }

private:
    ListenerList<Payload...> _listeners;
};

class Signal : public SignalOf<> {};
class IntSignal : public SignalOf<int> {};
class ObjectSignal : public SignalOf<Handle<GameObject>> {};
class Vector2Signal : public SignalOf<Vector2> {};

}  // namespace Engine
