#pragma once
// Internal to engine/scene; game and app code include SceneLoader.h, TypeRegistry.h and ContentCheck.h instead.
// Change listeners: while enabled, each subscribes to a shared variable and answers every change
// with its event list, passing the new value. Writing an equal value is no change and calls
// nothing. One per shared variable type.
//
// Fields: "variable" (required), "response". SharedBoolListener adds "whenTrue" and "whenFalse",
// event lists without an argument run after "response" when the new value is true or false (a
// landing, not a take-off).
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"
#include "engine/data/ListenerList.h"
#include "engine/data/SharedVariable.h"
#include "engine/scene/Listener.h"

namespace Engine {

template <class Derived, class VariableT, class T>
class VariableListenerOf : public Script<Derived>, public Listener {
public:
    VariableListenerOf() = default;
    // A copy listens on its own once enabled; it does not inherit the original's subscription.
    VariableListenerOf(const VariableListenerOf& other)
        : Script<Derived>(other), Listener(other), variable(other.variable), response(other.response) {}

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("variable", variable, FieldFlag::Required);
        v.Field("response", response);
    }

    AssetRef<VariableT> variable;
    EventList<T> response;

    const Asset* Source() const override { return variable.Get(); }

protected:
    // What a listener type adds after `response`; nothing here.
    void Changed(T) {}

    void OnEnable() override {
        _subscription = variable->AddChangeListener([this](T value) {
            response.Invoke(value);
            static_cast<Derived*>(this)->Changed(value);
        });
    }
    void OnDisable() override {
        if (_subscription) variable->RemoveChangeListener(_subscription);
        _subscription = {};
    }

private:
    ListenerId _subscription;
};

class SharedIntListener : public VariableListenerOf<SharedIntListener, SharedInt, int> {};
class SharedBoolListener : public VariableListenerOf<SharedBoolListener, SharedBool, bool> {
public:
    template <class V>
    void Reflect(V& v) {
        VariableListenerOf::Reflect(v);
        v.Field("whenTrue", whenTrue);
        v.Field("whenFalse", whenFalse);
    }

    EventList<> whenTrue;
    EventList<> whenFalse;

private:
    friend class VariableListenerOf;
    void Changed(bool value) { (value ? whenTrue : whenFalse).Invoke(); }
};
class SharedFloatListener : public VariableListenerOf<SharedFloatListener, SharedFloat, float> {};
class SharedObjectListener : public VariableListenerOf<SharedObjectListener, SharedObject, Handle<GameObject>> {};

}  // namespace Engine
