#pragma once
// Internal to engine/scene; game and app code include SceneLoader.h, TypeRegistry.h and ContentCheck.h instead.
// Reading scene data into typed fields. FieldReader is the visitor that a type's Reflect walks;
// ReadValue reads one value of a compile-time type, choosing its form from the type alone:
//
//   bool, integers, floats, std::string        true, 3, 0.5, "text"
//   enums (with an EnumNames<E>)               "Name"; flag enums also ["Name", "Name"]
//   Vector2/3/4                                [x, y(, z(, w))] or {"x": .., "y": ..}
//   Color                                      "#RRGGBB", "#RRGGBBAA", [r, g, b(, a)] or {"r": ..}
//   Quaternion                                 Euler degrees [x, y, z], or [x, y, z, w] / {"x","y","z","w"}
//   std::vector<T>, std::array<T, N>           [ ... ] (an array takes exactly N items)
//   records with a Reflect member              {"field": value, ...}
//   Handle<GameObject>, Handle<SomeComponent>  "Root/Child", "@id/Child#Type[1]", {"template": file}, null
//   AssetRef<T>                                "asset id" or null
//   EventList<...>                             [{"target": path, "handler": "Name", "argument": v}]
//
// A value of the wrong form is reported through the ReadContext and leaves the field as it was.
// Only loading runs this code; nothing here is on a frame path.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/data/EventList.h"
#include "engine/scene/detail/HandlerType.h"
#include "engine/scene/detail/ReadContext.h"

namespace Engine {

using Json = nlohmann::json;

// ---- the forms that do not depend on a template parameter (FieldReader.cpp)
namespace SceneRead {
bool Bool(const Json& value, bool& out, ReadContext& context);
bool Integer(const Json& value, long long min, unsigned long long max, long long& out, ReadContext& context);
bool Float(const Json& value, double max, double& out, ReadContext& context);
bool String(const Json& value, std::string& out, ReadContext& context);
// Index into `names` of the name `value` gives.
bool Name(const Json& value, const std::vector<std::string>& names, size_t& index, ReadContext& context);
bool Floats(const Json& value, float* out, int count, ReadContext& context);
bool Colour(const Json& value, Color& out, ReadContext& context);
bool Rotation(const Json& value, Quaternion& out, ReadContext& context);
}  // namespace SceneRead

template <class T>
void ReadValue(const Json& value, T& out, ReadContext& context);

// The visitor that Reflect walks to read a record's fields from a JSON object.
class FieldReader {
public:
    // `reserved` keys belong to the surrounding format ("type", "id") and are not fields.
    FieldReader(const Json& object, ReadContext& context, std::vector<std::string_view> reserved = {})
        : _object(object), _context(context), _names(std::move(reserved)) {
        _names.reserve(_names.size() + 16);
    }

    template <class F>
    void Field(const char* name, F& value, FieldFlag flags = FieldFlag::None) {
        _names.emplace_back(name);
        auto found = _object.find(name);
        bool given = found != _object.end() && !found->is_null();
        if (found != _object.end()) {
            auto scope = _context.Enter(name);
            ReadValue(*found, value, _context);
        }
        if (!given && (static_cast<unsigned>(flags) & static_cast<unsigned>(FieldFlag::Required))) {
            auto scope = _context.Enter(name);
            _context.Unassigned(name);
        }
    }
    template <class M>
    void Handler(const char*, M) {}

    // Reports every key that is no field of the record.
    void CheckUnknownKeys();

private:
    const Json& _object;
    ReadContext& _context;
    std::vector<std::string_view> _names;
};

// Reads the fields of `record` from `object`, then reports the keys that name no field.
template <class T>
void ReadFields(const Json& object, T& record, ReadContext& context, std::vector<std::string_view> reserved = {}) {
    FieldReader reader(object, context, std::move(reserved));
    record.Reflect(reader);
    reader.CheckUnknownKeys();
}

// ---- type traits
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};
template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsEventList : std::false_type {};
template <class... A>
struct IsEventList<EventList<A...>> : std::true_type {};
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
    EnumNames<T>::values;
};
template <class T>
concept Record = requires(T& t, FieldReader& r) {
    t.Reflect(r);
};
// A parameter or field that names a scene object: a game object or a component.
template <class T>
concept SceneObjectType = std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>;

template <class>
inline constexpr bool kUnsupportedField = false;

// A type's name without namespaces, for messages ("SharedInt", "Handle<GameObject>").
std::string ShortTypeName(const std::type_info& type);

template <class T>
struct HandleTarget;
template <class U>
struct HandleTarget<Handle<U>> {
    using Type = U;
};

// How messages name a handler parameter or a payload type.
template <class T>
std::string TypeLabel() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_integral_v<T>)
        return "int";
    else if constexpr (std::is_floating_point_v<T>)
        return "float";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, Vector2>)
        return "Vector2";
    else if constexpr (std::is_same_v<T, Vector3>)
        return "Vector3";
    else if constexpr (std::is_same_v<T, Vector4>)
        return "Vector4";
    else if constexpr (IsHandle<T>::value) {
        using U = typename HandleTarget<T>::Type;
        if constexpr (std::is_same_v<U, GameObject>)
            return "object";
        else
            return ShortTypeName(typeid(U));
    } else if constexpr (std::is_pointer_v<T>) {
        return ShortTypeName(typeid(std::remove_cv_t<std::remove_pointer_t<T>>));
    } else {
        return ShortTypeName(typeid(T));
    }
}

// ---- references
// The object or component `value` names, as a T; false after a reported problem.
template <class T>
bool ResolveSceneObject(const Json& value, T*& out, ReadContext& context) {
    ReadContext::ObjectTarget target;
    if (!context.ResolveObject(value, target)) return false;
    out = nullptr;
    if (!target.object) return true;
    if constexpr (std::is_same_v<T, GameObject>) {
        if (target.component) {
            context.Error("expected a game object here; drop the \"#" + ReadContext::NameOf(*target.component) + "\"");
            return false;
        }
        out = target.object;
    } else {
        out = target.component ? dynamic_cast<T*>(target.Found()) : target.object->GetComponent<T>();
        if (!out) {
            context.NoComponent(*target.object, context.NameOf(typeid(T)));
            return false;
        }
    }
    return true;
}

template <class T>
void ReadHandle(const Json& value, Handle<T>& out, ReadContext& context) {
    T* object = nullptr;
    if (ResolveSceneObject(value, object, context)) out = Handle<T>(object);
}

template <class T>
bool ResolveAssetAs(const Json& value, T*& out, ReadContext& context) {
    Asset* asset = nullptr;
    if (!context.ResolveAsset(value, asset)) return false;
    out = asset ? dynamic_cast<T*>(asset) : nullptr;
    if (asset && !out) {
        context.Error("asset '" + value.get<std::string>() + "' is a " + context.NameOf(typeid(*asset)) +
                      ", expected a " + context.NameOf(typeid(T)));
        return false;
    }
    return true;
}

// ---- event lists
template <class... Args>
void ReadCall(const Json& value, EventList<Args...>& list, ReadContext& context) {
    using Entry = typename EventList<Args...>::Entry;
    ReadContext::CallTarget target;
    if (!context.ResolveCall(value, target)) return;
    const HandlerType& handler = *target.handler;
    Entry entry;
    entry.target = target.object;
    auto invoke = handler.invoke;
    auto receiverOf = target.receiverOf;
    void* asset = target.asset;
    // Read at each call: the target handle may have been remapped to a copy, or gone absent.
    auto receiver = [receiverOf, asset](const Entry& e) { return asset ? asset : receiverOf(*e.target); };

    auto argument = value.find("argument");
    if (argument != value.end()) {
        auto scope = context.Enter("argument");
        if (!handler.TakesArgument()) {
            context.Error("handler '" + handler.name + "' takes no argument");
            return;
        }
        FixedArgument fixed;
        if (!handler.readArgument(*argument, context, fixed)) return;
        entry.argument = Handle<Object>(fixed.object);
        entry.run = [invoke, receiver, fixed = std::move(fixed.value)](const Entry& e, Args...) {
            invoke(receiver(e), fixed.get(), e.argument.Get());
        };
    } else if (!handler.TakesArgument()) {
        entry.run = [invoke, receiver](const Entry& e, Args...) { invoke(receiver(e), nullptr, nullptr); };
    } else if constexpr (sizeof...(Args) == 1) {
        using Payload = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
        if (handler.parameter != typeid(Payload)) {
            context.Error("handler '" + handler.name + "' takes " + handler.parameterName + ", but this event passes " +
                          TypeLabel<Payload>() + "; give a fixed \"argument\"");
            return;
        }
        entry.run = [invoke, receiver](const Entry& e, Args... payload) {
            invoke(receiver(e), static_cast<const void*>(&payload)..., nullptr);
        };
    } else {
        context.Error("handler '" + handler.name + "' takes " + handler.parameterName +
                      " and this event passes nothing: give an \"argument\"");
        return;
    }
    context.NoteCall(value, target);
    list.Add(std::move(entry));
}

template <class... Args>
void ReadEventList(const Json& value, EventList<Args...>& list, ReadContext& context) {
    if (!value.is_array()) return context.WrongType(value, "a list of calls [{\"target\" or \"asset\", \"handler\"}]");
    list.Clear();
    for (size_t i = 0; i < value.size(); ++i) {
        auto scope = context.Enter(i);
        ReadCall(value[i], list, context);
    }
}

// ---- containers
template <class T>
void ReadItem(const Json& value, T& out, ReadContext& context) {
    if constexpr (std::is_same_v<T, bool>) {
        bool b = out;  // std::vector<bool> hands out proxies
        ReadValue(value, b, context);
        out = b;
    } else {
        ReadValue(value, out, context);
    }
}

template <class List>
void ReadList(const Json& value, List& out, ReadContext& context) {
    if (!value.is_array()) return context.WrongType(value, "a list [ ... ]");
    if (context.TooDeep()) return;
    out.clear();
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        auto scope = context.Enter(i);
        typename List::value_type item{};
        ReadItem(value[i], item, context);
        out[i] = std::move(item);
    }
}

template <class T, size_t N>
void ReadArray(const Json& value, std::array<T, N>& out, ReadContext& context) {
    if (!value.is_array() || value.size() != N)
        return context.WrongType(value, "a list of exactly " + std::to_string(N) + " items");
    if (context.TooDeep()) return;
    for (size_t i = 0; i < N; ++i) {
        auto scope = context.Enter(i);
        ReadItem(value[i], out[i], context);
    }
}

// Flag enums (EnumNames<E>::flags is true) also read a list of names, combined.
template <class E>
concept FlagEnum = requires {
    EnumNames<E>::flags;
}
&&EnumNames<E>::flags;

template <class E>
void ReadEnum(const Json& value, E& out, ReadContext& context) {
    std::vector<std::string> names;
    for (const auto& [item, name] : EnumNames<E>::values) names.emplace_back(name);
    size_t index = 0;
    if constexpr (FlagEnum<E>) {
        if (value.is_array()) {
            using Bits = std::underlying_type_t<E>;
            Bits bits = 0;
            int errors = context.ErrorCount();
            for (size_t i = 0; i < value.size(); ++i) {
                auto scope = context.Enter(i);
                if (SceneRead::Name(value[i], names, index, context))
                    bits |= static_cast<Bits>(EnumNames<E>::values[index].first);
            }
            if (context.ErrorCount() == errors) out = static_cast<E>(bits);
            return;
        }
    }
    if (SceneRead::Name(value, names, index, context)) out = EnumNames<E>::values[index].first;
}

template <class T>
void ReadValue(const Json& value, T& out, ReadContext& context) {
    if constexpr (std::is_same_v<T, bool>) {
        SceneRead::Bool(value, out, context);
    } else if constexpr (std::is_integral_v<T>) {
        long long read = 0;
        if (SceneRead::Integer(value, static_cast<long long>(std::numeric_limits<T>::min()),
                               static_cast<unsigned long long>(std::numeric_limits<T>::max()), read, context))
            out = static_cast<T>(read);
    } else if constexpr (std::is_floating_point_v<T>) {
        double read = 0;
        if (SceneRead::Float(value, static_cast<double>(std::numeric_limits<T>::max()), read, context))
            out = static_cast<T>(read);
    } else if constexpr (std::is_same_v<T, std::string>) {
        SceneRead::String(value, out, context);
    } else if constexpr (NamedEnum<T>) {
        ReadEnum(value, out, context);
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4>) {
        T read = out;
        if (SceneRead::Floats(value, &read[0], T::length(), context)) out = read;
    } else if constexpr (std::is_same_v<T, Color>) {
        SceneRead::Colour(value, out, context);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        SceneRead::Rotation(value, out, context);
    } else if constexpr (IsStdVector<T>::value) {
        ReadList(value, out, context);
    } else if constexpr (IsStdArray<T>::value) {
        ReadArray(value, out, context);
    } else if constexpr (IsHandle<T>::value) {
        ReadHandle(value, out, context);
    } else if constexpr (IsAssetRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(out.Get())>;
        Target* asset = nullptr;
        if (ResolveAssetAs(value, asset, context)) out = AssetRef<Target>(asset);
    } else if constexpr (IsEventList<T>::value) {
        ReadEventList(value, out, context);
    } else if constexpr (Record<T>) {
        if (!value.is_object()) return context.WrongType(value, "an object of fields {\"name\": value}");
        if (context.TooDeep()) return;
        ReadFields(value, out, context);
    } else {
        static_assert(kUnsupportedField<T>,
                      "scene data cannot hold this field type: give it a Reflect member, an EnumNames "
                      "specialisation, or use Handle<>/AssetRef<> for references");
    }
}

}  // namespace Engine
