#pragma once
// Sets one field of a component by its scene-data name, through the component's Reflect, the way
// a scene file does. For tests that build their worlds in code.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/core/Reflect.h"

namespace TestSupport {

template <class T>
struct FieldSetter {
    const char* name;
    const T& value;
    bool found = false;
    template <class F>
    void Field(const char* field, F& target, Engine::FieldFlag = Engine::FieldFlag::None) {
        if constexpr (std::is_assignable_v<F&, const T&>)
            if (std::string(field) == name) {
                target = value;
                found = true;
            }
    }
    template <class M>
    void Handler(const char*, M) {}
};

// Returns false when the component has no field of that name and type.
template <class C, class T>
bool SetField(C& component, const char* name, const T& value) {
    FieldSetter<T> setter{name, value};
    component.Reflect(setter);
    return setter.found;
}

// SetField, failing the test when the name is misspelt or the value has the wrong type.
template <class C, class T>
void Set(C& component, const char* name, const T& value) {
    EXPECT_TRUE(SetField(component, name, value)) << name;
}

}  // namespace TestSupport
