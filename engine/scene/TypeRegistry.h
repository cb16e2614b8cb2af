#pragma once
// The type registry: every component and data-asset type that scene data can name, with its
// fields and its handlers. Each module registers its own types in one function next to its
// classes, e.g.
//
//     void RegisterPhysicsTypes(Engine::TypeRegistry& registry) {
//         registry.Component<Rigidbody>("Rigidbody");
//         registry.Component<BoxCollider>("BoxCollider");
//     }
//     void RegisterTrackTypes(Engine::TypeRegistry& registry) {
//         registry.Asset<ProfileShape>("ProfileShape");
//     }
//
// A registered type is default-constructible and lists its fields and handlers in
// `template <class V> void Reflect(V& v)` (see engine/core/Reflect.h). Enums are read by name
// through a specialisation of EnumNames<E>; nested records need no registration, only their own
// Reflect. Registration instantiates the readers for every field type at compile time: a field of
// a type scene data cannot hold fails to compile, with the reason.
//
// Every component type that derives from Behaviour also offers the handler "SetEnabled" (bool);
// every game object offers "SetActive" (bool).
//
// Include this header from registration and loading code only: it brings in nlohmann/json.
// Costs: one probe instance of each type at registration; lookups by name are map lookups done
// while loading, never while the game runs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/scene/detail/FieldReader.h"
#include "engine/scene/detail/HandlerType.h"
#include "engine/scene/detail/ReadContext.h"

namespace Engine {

struct FieldInfo {
    std::string name;
    FieldFlag flags = FieldFlag::None;
};

// What components, assets and game objects have in common: a name, fields and handlers.
struct ReflectedType {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<HandlerType> handlers;

    // A derived class's handler of the same name as its base's wins.
    const HandlerType* FindHandler(std::string_view handlerName) const;
    std::vector<std::string> HandlerNames() const;
};

struct ComponentType : ReflectedType {
    std::unique_ptr<Component> (*create)() = nullptr;
    void (*read)(Component&, const Json&, ReadContext&) = nullptr;
    bool (*isInstance)(const Component&) = nullptr;
    void* (*receiver)(Object&) = nullptr;  // the component as this type, for handlers
};

struct AssetType : ReflectedType {
    std::unique_ptr<Asset> (*create)() = nullptr;
    void (*read)(Asset&, const Json&, ReadContext&) = nullptr;
    void* (*receiver)(Asset&) = nullptr;
    std::function<void(Asset&)> loaded;  // runs once the asset's fields are read
    // Copies one asset's whole state (fields and run-time values) onto another of this type;
    // nullptr for a type that cannot be copied (one holding a library's handle: a font, a sound).
    void (*assign)(Asset& to, const Asset& from) = nullptr;
};

// ---- handlers from member pointers
template <class M>
struct MethodTraits;
template <class C, class R, class... P>
struct MethodTraits<R (C::*)(P...)> {
    using Params = std::tuple<P...>;
};
template <class C, class R, class... P>
struct MethodTraits<R (C::*)(P...) const> {
    using Params = std::tuple<P...>;
};

template <class T>
struct SceneObjectParameter : std::false_type {};
template <class U>
requires SceneObjectType<U>
struct SceneObjectParameter<Handle<U>> : std::true_type {
    using Target = U;
    static Handle<U> From(Object* object) { return Handle<U>(dynamic_cast<U*>(object)); }
};
template <class U>
requires SceneObjectType<std::remove_const_t<U>>
struct SceneObjectParameter<U*> : std::true_type {
    using Target = std::remove_const_t<U>;
    static U* From(Object* object) { return dynamic_cast<U*>(object); }
};
template <class T>
concept AssetPointer = std::is_pointer_v<T> && std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<T>>>;

template <class P>
bool ReadFixedArgument(const Json& value, ReadContext& context, FixedArgument& out) {
    if constexpr (SceneObjectParameter<P>::value) {
        typename SceneObjectParameter<P>::Target* object = nullptr;
        if (!ResolveSceneObject(value, object, context)) return false;
        out.object = object;
    } else if constexpr (AssetPointer<P>) {
        std::remove_cv_t<std::remove_pointer_t<P>>* asset = nullptr;
        if (!ResolveAssetAs(value, asset, context)) return false;
        out.value = std::make_shared<P>(asset);
    } else {
        auto read = std::make_shared<P>();
        int errors = context.ErrorCount();
        ReadValue(value, *read, context);
        if (context.ErrorCount() != errors) return false;
        out.value = std::move(read);
    }
    return true;
}

// A handler of receiver type T (the registered type) from a member pointer of T or of a base.
template <class T, class M>
HandlerType MakeHandler(std::string name, M method) {
    using Params = typename MethodTraits<M>::Params;
    static_assert(std::tuple_size_v<Params> <= 1, "a handler takes no argument or one");
    HandlerType handler;
    handler.name = std::move(name);
    if constexpr (std::tuple_size_v<Params> == 0) {
        handler.parameterName = "no argument";
        handler.invoke = [method](void* receiver, const void*, Object*) { (static_cast<T*>(receiver)->*method)(); };
    } else {
        using Raw = std::tuple_element_t<0, Params>;
        static_assert(!std::is_lvalue_reference_v<Raw> || std::is_const_v<std::remove_reference_t<Raw>>,
                      "a handler takes its argument by value or by const reference");
        using P = std::remove_cvref_t<Raw>;
        handler.parameter = typeid(P);
        handler.parameterName = TypeLabel<P>();
        handler.invoke = [method](void* receiver, const void* value, Object* object) {
            T& self = *static_cast<T*>(receiver);
            if constexpr (SceneObjectParameter<P>::value) {
                if (!value) return static_cast<void>((self.*method)(SceneObjectParameter<P>::From(object)));
            }
            (self.*method)(*static_cast<const P*>(value));
        };
        handler.readArgument = &ReadFixedArgument<P>;
    }
    return handler;
}

// Collects the fields and handlers that T's Reflect lists.
template <class T>
class TypeCollector {
public:
    explicit TypeCollector(ReflectedType& type) : _type(type) {}
    template <class F>
    void Field(const char* name, F&, FieldFlag flags = FieldFlag::None) {
        _type.fields.push_back({name, flags});
    }
    template <class M>
    void Handler(const char* name, M method) {
        _type.handlers.push_back(MakeHandler<T>(name, method));
    }

private:
    ReflectedType& _type;
};

class TypeRegistry {
public:
    TypeRegistry();
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Registers a component type under `name`. Throws InvalidOperationError when the name or
    // the type is taken.
    template <class T>
    void Component(std::string name) {
        static_assert(std::is_base_of_v<Engine::Component, T>, "a component type derives from Engine::Component");
        static_assert(std::is_default_constructible_v<T>, "a component type is default-constructible");
        static_assert(Record<T>, "a component type lists its fields in a Reflect member");
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->type = typeid(T);
        type->create = []() -> std::unique_ptr<Engine::Component> { return std::make_unique<T>(); };
        type->read = [](Engine::Component& component, const Json& value, ReadContext& context) {
            ReadFields(value, static_cast<T&>(component), context, {"type"});
        };
        type->isInstance = [](const Engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        type->receiver = [](Object& object) -> void* { return static_cast<T*>(&object); };
        Collect<T>(*type);
        if constexpr (std::is_base_of_v<Behaviour, T>)
            if (!type->FindHandler("SetEnabled"))
                type->handlers.push_back(MakeHandler<T>("SetEnabled", &Behaviour::SetEnabled));
        AddComponent(std::move(type));
    }

    // Registers a data-asset type under `name`; `loaded` (optional) runs once an asset's fields
    // are read, e.g. to start a shared variable at its initial value.
    template <class T>
    void Asset(std::string name, std::function<void(T&)> loaded = {}) {
        static_assert(std::is_base_of_v<Engine::Asset, T>, "an asset type derives from Engine::Asset");
        static_assert(std::is_default_constructible_v<T>, "an asset type is default-constructible");
        auto type = std::make_unique<AssetType>();
        type->name = std::move(name);
        type->type = typeid(T);
        type->create = []() -> std::unique_ptr<Engine::Asset> { return std::make_unique<T>(); };
        type->read = [](Engine::Asset& asset, const Json& value, ReadContext& context) {
            T& typed = static_cast<T&>(asset);
            if constexpr (Record<T>)
                ReadFields(value, typed, context, {"id", "type"});
            else
                FieldReader(value, context, {"id", "type"}).CheckUnknownKeys();
        };
        type->receiver = [](Engine::Asset& asset) -> void* { return static_cast<T*>(&asset); };
        if (loaded) type->loaded = [loaded](Engine::Asset& asset) { loaded(static_cast<T&>(asset)); };
        if constexpr (std::is_copy_assignable_v<T>)
            type->assign = [](Engine::Asset& to, const Engine::Asset& from) {
                static_cast<T&>(to) = static_cast<const T&>(from);
            };
        Collect<T>(*type);
        AddAsset(std::move(type));
    }

    const ComponentType* FindComponent(std::string_view name) const;
    const ComponentType* FindComponent(std::type_index type) const;
    const AssetType* FindAsset(std::string_view name) const;
    const AssetType* FindAsset(std::type_index type) const;
    // The handlers every game object offers.
    const ReflectedType& GameObjectType() const { return _gameObject; }
    static void* GameObjectReceiver(Object& object);

    std::vector<std::string> ComponentNames() const;
    std::vector<std::string> AssetNames() const;
    // The registered name of `type`, or "" when it is not registered.
    std::string NameOf(std::type_index type) const;

private:
    template <class T>
    static void Collect(ReflectedType& type) {
        if constexpr (Record<T>) {
            T probe;
            TypeCollector<T> collector(type);
            probe.Reflect(collector);
        }
    }
    void AddComponent(std::unique_ptr<ComponentType> type);
    void AddAsset(std::unique_ptr<AssetType> type);

    ReflectedType _gameObject;
    std::vector<std::unique_ptr<ComponentType>> _components;
    std::vector<std::unique_ptr<AssetType>> _assets;
    std::map<std::string, const ComponentType*, std::less<>> _componentsByName;
    std::map<std::string, const AssetType*, std::less<>> _assetsByName;
    std::unordered_map<std::type_index, std::string> _names;
    std::unordered_map<std::type_index, const ComponentType*> _componentsByType;
    std::unordered_map<std::type_index, const AssetType*> _assetsByType;
};

}  // namespace Engine
