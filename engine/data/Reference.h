#pragma once
// IntRef, FloatRef, ObjectRef: a field that holds an inline value, or reads a constant, or reads
// and writes a shared variable, as scene data chooses. Writing through a constant throws
// InvalidOperationError; an unassigned constant or variable throws NullReferenceError.
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Reflect.h"
#include "engine/data/Constant.h"
#include "engine/data/SharedVariable.h"

namespace Engine {

enum class RefUsage { Value, Constant, Variable };

template <>
struct EnumNames<RefUsage> {
    static constexpr std::pair<RefUsage, const char*> values[] = {
        {RefUsage::Value, "Value"}, {RefUsage::Constant, "Constant"}, {RefUsage::Variable, "Variable"}};
};

template <class T, class ConstantT, class VariableT>
class ValueRef {
public:
    ValueRef() = default;
    ValueRef(const T& value) : value(value) {}

    T Value() const {
        switch (usage) {
            case RefUsage::Constant: return constant->Value();
            case RefUsage::Variable: return variable->Value();
            case RefUsage::Value: break;
        }
        return value;
    }
    void SetValue(const T& v) {
        switch (usage) {
            case RefUsage::Constant: throw InvalidOperationError("cannot write through a constant reference");
            case RefUsage::Variable: variable->SetValue(v); return;
            case RefUsage::Value: value = v; return;
        }
    }

    template <class V>
    void Reflect(V& v) {
        v.Field("Usage", usage);
        v.Field("Value", value);
        v.Field("Constant", constant);
        v.Field("Variable", variable);
    }

    RefUsage usage = RefUsage::Value;
    T value{};
    AssetRef<ConstantT> constant;
    AssetRef<VariableT> variable;
};

class IntRef : public ValueRef<int, ConstInt, SharedInt> {
public:
    using ValueRef::ValueRef;
};
class FloatRef : public ValueRef<float, ConstFloat, SharedFloat> {
public:
    using ValueRef::ValueRef;
};

// There is no object constant; ObjectRef is an inline handle or a SharedObject.
class ObjectRef {
public:
    Handle<GameObject> Value() const { return usage == RefUsage::Variable ? variable->Value() : value; }
    void SetValue(const Handle<GameObject>& v) {
        if (usage == RefUsage::Constant) throw InvalidOperationError("cannot write through a constant reference");
        if (usage == RefUsage::Variable)
            variable->SetValue(v);
        else
            value = v;
    }

    template <class V>
    void Reflect(V& v) {
        v.Field("Usage", usage);
        v.Field("Value", value);
        v.Field("Variable", variable);
    }

    RefUsage usage = RefUsage::Value;
    Handle<GameObject> value;
    AssetRef<SharedObject> variable;
};

}  // namespace Engine
