#pragma once
// Shared variables: a typed value asset that any number of components read and write.
// Writing a value that differs from the stored one stores it, keeps the previous value and
// notifies the change listeners with the new value; writing an equal value notifies nobody.
// The value before the first write is `InitialValue`, configured in scene data.
#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "engine/data/ListenerList.h"

namespace Engine {

class GameObject;

template <class T>
class SharedVariable : public Asset {
public:
    using Listener = typename ListenerList<T>::Listener;

    const T& Value() const { return _value; }
    const T& PreviousValue() const { return _previous; }
    void SetValue(const T& value) {
        if (value == _value) return;
        _previous = _value;
        _value = value;
        _changed.Invoke(_value);
    }
    // Restores the configured initial value without notifying anyone.
    void ResetToInitial() { _previous = _value = InitialValue; }
    void SetInitialValue(const T& value) {
        InitialValue = value;
        ResetToInitial();
    }

    ListenerId AddChangeListener(Listener listener) { return _changed.Add(std::move(listener)); }
    void RemoveChangeListener(ListenerId id) { _changed.Remove(id); }
    size_t ChangeListenerCount() const { return _changed.Count(); }

    template <class V>
    void Reflect(V& v) {
        v.Field("InitialValue", InitialValue);
        v.Handler("SetValue", &SharedVariable::SetValue);
    }

    T InitialValue{};

private:
    T _value{};
    T _previous{};
    ListenerList<T> _changed;
};

class SharedInt : public SharedVariable<int> {};
class SharedBool : public SharedVariable<bool> {};
class SharedFloat : public SharedVariable<float> {};
class SharedObject : public SharedVariable<Handle<GameObject>> {};

}  // namespace Engine
