#pragma once
// Listener components: while enabled, each subscribes to its signal and answers every raise with
// its event list, passing the signal's payload on. One per signal type; a module with its own
// signal type adds its listener the same way:
//
//     class SoundSetSignalListener
//         : public Engine::SignalListenerOf<SoundSetSignalListener, SoundSetSignal, SoundSet*> {};
//
// Fields: "signal" (required), "response".
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"
#include "engine/data/ListenerList.h"
#include "engine/data/Signal.h"
#include "engine/scene/Listener.h"

namespace Engine {

template <class Derived, class SignalT, class... Payload>
class SignalListenerOf : public Script<Derived>, public Listener {
public:
    SignalListenerOf() = default;
    // A copy listens on its own once enabled; it does not inherit the original's subscription.
    SignalListenerOf(const SignalListenerOf& other)
        : Script<Derived>(other), Listener(other), signal(other.signal), response(other.response) {}

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("signal", signal, FieldFlag::Required);
        v.Field("response", response);
    }

    AssetRef<SignalT> signal;
    EventList<Payload...> response;

    const Asset* Source() const override { return signal.Get(); }

protected:
    void OnEnable() override {
        _subscription = signal->AddListener([this](Payload... payload) { response.Invoke(payload...); });
    }
    void OnDisable() override {
        if (_subscription) signal->RemoveListener(_subscription);
        _subscription = {};
    }

private:
    ListenerId _subscription;
};

class SignalListener : public SignalListenerOf<SignalListener, Signal> {};
class IntSignalListener : public SignalListenerOf<IntSignalListener, IntSignal, int> {};
class ObjectSignalListener : public SignalListenerOf<ObjectSignalListener, ObjectSignal, Handle<GameObject>> {};
class Vector2SignalListener : public SignalListenerOf<Vector2SignalListener, Vector2Signal, Vector2> {};

}  // namespace Engine
