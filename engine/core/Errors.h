#pragma once
// The engine's error types. Game code validates almost nothing: a missing reference or a bad
// index throws one of these, the engine's dispatcher catches it at the callback boundary and logs it.
#include <stdexcept>
#include <string>

namespace Engine {

// Dereferencing an absent handle or an unassigned reference.
struct NullReferenceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Checked access outside a list, array or table.
struct IndexError : std::out_of_range {
    using std::out_of_range::out_of_range;
};

// An operation the target does not allow in its state (writing a constant, for one).
struct InvalidOperationError : std::logic_error {
    using std::logic_error::logic_error;
};

// Throws IndexError unless 0 <= index < size. The one place that phrases the message.
void CheckIndex(long long index, long long size, const char* what = "index");

// Checked element access for any random-access container.
template <class C>
decltype(auto) At(C& container, long long index) {
    CheckIndex(index, static_cast<long long>(container.size()));
    return container[static_cast<size_t>(index)];
}

// The demangled type name of a value, for log lines.
std::string DemangledName(const char* mangled);
template <class T>
std::string TypeNameOf(const T& value) {
    return DemangledName(typeid(value).name());
}

}  // namespace Engine
