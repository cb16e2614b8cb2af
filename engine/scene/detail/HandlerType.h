#pragma once
// Internal to engine/scene; game and app code include SceneLoader.h, TypeRegistry.h and ContentCheck.h instead.
// A handler that scene data can call: its name, its one parameter (or none) and a type-erased
// invoker. Built at registration from the member pointer that Reflect names; calling it costs
// one indirect call and allocates nothing.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace Engine {

class ReadContext;

// A fixed argument read from scene data: a value of the parameter's type, or the scene object
// (component or game object) that an object parameter names, kept by the call as a handle.
struct FixedArgument {
    std::shared_ptr<const void> value;
    Object* object = nullptr;
};

struct HandlerType {
    std::string name;
    std::type_index parameter = typeid(void);  // the decayed parameter type; void for none
    std::string parameterName;                 // for messages
    // Calls the handler on `receiver` (the registered type, as void*) with `value` (a pointer to
    // a parameter-typed value) or, when `value` is null, the object argument `object`.
    std::function<void(void* receiver, const void* value, Object* object)> invoke;
    // Reads a fixed argument; false after reporting a problem.
    std::function<bool(const nlohmann::json&, ReadContext&, FixedArgument&)> readArgument;

    bool TakesArgument() const { return parameter != typeid(void); }
};

}  // namespace Engine
