#pragma once
// How a type describes its fields and handlers, once, next to the class.
//
// A component, data asset or plain record declares
//
//     template <class V> void Reflect(V& v) {
//         Base::Reflect(v);                       // when it derives from a reflected class
//         v.Field("Speed", Speed);
//         v.Field("target", target, FieldFlag::Required);
//         v.Handler("JumpRequested", &PlayerJump::JumpRequested);
//     }
//
// and every visitor (scene loading, validation, instantiate remapping, inspection) walks it with
// its own V. Everything is resolved at compile time: no strings are parsed on a hot path.
#include <array>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

enum class FieldFlag : unsigned {
    None = 0,
    Required = 1,  // validation reports the field when the file leaves it unassigned
};

// Enumerations readable by name: specialise EnumNames<E> with a static array of {value, name}.
template <class E>
struct EnumNames;

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};

// Points every handle inside the visited fields at its copy when its target was copied.
class RemapVisitor {
public:
    explicit RemapVisitor(const ObjectRemap& remap) : _remap(remap) {}

    template <class F>
    void Field(const char*, F& value, FieldFlag = FieldFlag::None) {
        Visit(value);
    }
    template <class M>
    void Handler(const char*, M) {}

private:
    template <class T>
    void Visit(Handle<T>& handle) {
        handle.Remap(_remap);
    }
    template <class T>
    void Visit(std::vector<T>& list) {
        for (auto&& item : list) Visit(item);  // && also binds std::vector<bool>'s proxies
    }
    template <class T, size_t N>
    void Visit(std::array<T, N>& list) {
        for (auto& item : list) Visit(item);
    }
    template <class T>
    void Visit(T& value) {
        if constexpr (requires { value.Reflect(*this); }) value.Reflect(*this);
    }

    const ObjectRemap& _remap;
};

}  // namespace Engine
