#pragma once
// TrackMeshFingerprint: a 64-bit FNV-1a hash of values walked as Reflect fields, so that a mesh
// builder can tell cheaply whether anything it builds from has changed. Numbers, vectors and
// colours hash by their bytes, lists by their length and items, asset and object references by
// the identity of their target, records with a Reflect by their fields. Field names do not enter
// the hash, and handlers are ignored.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Tarvex::TrackBuilder {

class TrackMeshFingerprint {
public:
    uint64_t Value() const { return _hash; }

    template <class F>
    void Field(const char*, F& value, Engine::FieldFlag = Engine::FieldFlag::None) {
        Add(value);
    }
    template <class M>
    void Handler(const char*, M) {}

    template <class T>
    void Add(T& value) {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, Engine::Vector2> ||
                      std::is_same_v<T, Engine::Vector3> || std::is_same_v<T, Engine::Color>)
            Bytes(&value, sizeof value);
        else if constexpr (requires { value.Reflect(*this); })
            value.Reflect(*this);
        else
            AddReference(value);
    }
    void Add(std::vector<bool>& list) {
        AddCount(list.size());
        for (bool flag : list) Add(flag);
    }
    template <class T>
    void Add(std::vector<T>& list) {
        AddCount(list.size());
        for (T& item : list) Add(item);
    }

private:
    template <class T>
    void AddReference(const Engine::AssetRef<T>& reference) {
        AddPointer(reference.Get());
    }
    template <class T>
    void AddReference(const Engine::Handle<T>& handle) {
        AddPointer(handle.Get());
    }
    void AddPointer(const void* pointer) { Bytes(&pointer, sizeof pointer); }
    void AddCount(size_t count) { Bytes(&count, sizeof count); }
    void Bytes(const void* data, size_t size) {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) _hash = (_hash ^ bytes[i]) * 1099511628211ull;
    }

    uint64_t _hash = 14695981039346656037ull;
};

}  // namespace Tarvex::TrackBuilder
