#pragma once
// Data assets: values authored outside scenes (shared variables, signals, lists, sound sets, ...).
// They live for the whole run and are shared by reference; AssetRef is the checked reference that
// components hold. An unassigned AssetRef throws NullReferenceError when used.
#include <string>
#include <typeinfo>

#include "engine/core/Errors.h"

namespace Engine {

class Asset {
public:
    virtual ~Asset() = default;
    // Stable id given by the file that defines the asset ("" for assets made in code).
    std::string id;

protected:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
};

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    AssetRef(T* asset) : _ptr(asset) {}
    AssetRef(T& asset) : _ptr(&asset) {}

    T* Get() const { return _ptr; }
    explicit operator bool() const { return _ptr != nullptr; }
    T& operator*() const { return Deref(); }
    T* operator->() const { return &Deref(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;

private:
    T& Deref() const {
        if (!_ptr) throw NullReferenceError("reference to " + DemangledName(typeid(T).name()) + " is unassigned");
        return *_ptr;
    }
    T* _ptr = nullptr;
};

}  // namespace Engine
