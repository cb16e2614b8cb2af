/*
 * Stores the registered types and answers lookups by name or by C++ type. The templates in the
 * header build each entry, and AddComponent or AddAsset checks and indexes it. The two vectors own
 * the entries, while the maps hold plain pointers to them, valid as long as the registry lives.
 */
#include "engine/scene/TypeRegistry.h"

namespace Engine {

const HandlerType* ReflectedType::FindHandler(std::string_view handlerName) const {
    // Searches from the back, because a Reflect that calls its base first lists the base's
    // handlers first. With a base and a derived "Jump" in that order, the derived one is found.
    for (auto handler = handlers.rbegin(); handler != handlers.rend(); ++handler)
        if (handler->name == handlerName) return &*handler;
    return nullptr;
}

std::vector<std::string> ReflectedType::HandlerNames() const {
    std::vector<std::string> names;
    for (const HandlerType& handler : handlers) names.push_back(handler.name);
    return names;
}

TypeRegistry::TypeRegistry() {
    // This entry is in none of the maps: FindComponent("GameObject") gives nullptr, and
    // GameObjectType() is the way to it.
    _gameObject.name = "GameObject";
    _gameObject.type = typeid(GameObject);
    _gameObject.handlers.push_back(MakeHandler<GameObject>("SetActive", &GameObject::SetActive));
}

// `object` must really be a GameObject, as the cast is unchecked. It comes before the conversion
// to void* because the handler casts that pointer straight back to GameObject*.
void* TypeRegistry::GameObjectReceiver(Object& object) { return static_cast<GameObject*>(&object); }

void TypeRegistry::AddComponent(std::unique_ptr<ComponentType> type) {
    // The checks come before the first insertion, so a refused type leaves the registry unchanged.
    // Names are compared across components and assets alike.
    if (_componentsByName.count(type->name) || _assetsByName.count(type->name) || _names.count(type->type))
        throw InvalidOperationError("type name '" + type->name + "' or its class is registered twice");
    _componentsByName.emplace(type->name, type.get());
    _componentsByType.emplace(type->type, type.get());
    _names.emplace(type->type, type->name);
    // Moved last, since the lines above still read from `type`. The entry itself stays at its
    // address when the vector grows, so the pointers in the maps hold.
    _components.push_back(std::move(type));
}

void TypeRegistry::AddAsset(std::unique_ptr<AssetType> type) {
    if (_componentsByName.count(type->name) || _assetsByName.count(type->name) || _names.count(type->type))
        throw InvalidOperationError("type name '" + type->name + "' or its class is registered twice");
    _assetsByName.emplace(type->name, type.get());
    _assetsByType.emplace(type->type, type.get());
    _names.emplace(type->type, type->name);
    _assets.push_back(std::move(type));
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
    auto found = _componentsByName.find(name);
    return found == _componentsByName.end() ? nullptr : found->second;
}

const ComponentType* TypeRegistry::FindComponent(std::type_index type) const {
    // Matches the exact class only: a class derived from a registered one is not found through its
    // base.
    auto found = _componentsByType.find(type);
    return found == _componentsByType.end() ? nullptr : found->second;
}

const AssetType* TypeRegistry::FindAsset(std::string_view name) const {
    auto found = _assetsByName.find(name);
    return found == _assetsByName.end() ? nullptr : found->second;
}

const AssetType* TypeRegistry::FindAsset(std::type_index type) const {
    auto found = _assetsByType.find(type);
    return found == _assetsByType.end() ? nullptr : found->second;
}

std::vector<std::string> TypeRegistry::ComponentNames() const {
    std::vector<std::string> names;
    // The map is ordered by name, so the list comes out sorted.
    for (auto& [name, type] : _componentsByName) names.push_back(name);
    return names;
}

std::vector<std::string> TypeRegistry::AssetNames() const {
    std::vector<std::string> names;
    for (auto& [name, type] : _assetsByName) names.push_back(name);
    return names;
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    auto found = _names.find(type);
    return found == _names.end() ? std::string() : found->second;
}

}  // namespace Engine
