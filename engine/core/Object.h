#pragma once
// Base of everything that lives in a World (game objects and components), and the weak handle that
// other code holds to them. A handle to a destroyed object reads as absent; dereferencing an absent
// handle throws NullReferenceError. Costs: one shared control block per object, handles are a
// pointer plus a weak reference. The control blocks come from LifeTokenPool, not from malloc.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Errors.h"
#include "engine/core/FastCast.h"
#include "engine/core/LifeTokenPool.h"
#include "engine/core/ObjectRemap.h"

namespace Engine {

class World;

class Object {
public:
    virtual ~Object() = default;

    // False once the world has carried out the object's destruction (step 8 of the frame).
    bool IsAlive() const { return _token != nullptr; }
    // True from Destroy() until the destruction is carried out, and after.
    bool IsDestroyRequested() const { return _destroyRequested; }

    const std::weak_ptr<const void>& LifeToken() const { return _weak; }

protected:
    Object() = default;
    // A copy is a new object: it gets its own life and is not marked for destruction.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) = delete;

private:
    friend class World;
    void Expire() { _token.reset(); }

    std::shared_ptr<const void> _token = std::allocate_shared<char>(LifeTokenAllocator<char>(), 0);
    std::weak_ptr<const void> _weak = _token;
    bool _destroyRequested = false;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T& object) : _ptr(&object), _token(object.LifeToken()) {}
    Handle(T* object) {
        if (object) *this = Handle(*object);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : _ptr(other.Get()) {
        if (_ptr) _token = _ptr->LifeToken();
    }

    // The object, or nullptr when absent.
    T* Get() const { return _token.expired() ? nullptr : _ptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T& operator*() const { return Deref(); }
    T* operator->() const { return &Deref(); }

    void Reset() { *this = Handle(); }

    // Points the handle at the copy of its target, when its target was copied.
    void Remap(const ObjectRemap& remap) {
        if (!_ptr) return;
        auto found = remap.find(static_cast<const Object*>(_ptr));
        if (found != remap.end()) *this = Handle(FastCast<T>(found->second));
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    T& Deref() const {
        T* p = Get();
        if (!p) throw NullReferenceError("handle to " + DemangledName(typeid(T).name()) + " is absent");
        return *p;
    }

    T* _ptr = nullptr;
    std::weak_ptr<const void> _token;
};

}  // namespace Engine
