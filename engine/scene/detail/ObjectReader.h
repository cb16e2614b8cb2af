#pragma once
// Internal to engine/scene; game and app code include SceneLoader.h, TypeRegistry.h and ContentCheck.h instead.
// Reads the objects of a scene or template file as dormant template objects, in two passes:
// BuildRoot creates every object and component (so that references may point forwards), then
// ReadComponents reads the components' fields, now that every path and id resolves.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/scene/detail/ReadContext.h"

namespace Engine {

struct ComponentType;

class ObjectReader {
public:
    ObjectReader(World& world, ReadContext& context) : _world(world), _context(context) {}

    // A dormant root from `value` (at the context's current place), with its children and
    // components; nullptr when `value` is no object.
    GameObject* BuildRoot(const nlohmann::json& value);
    void ReadComponents();

private:
    struct PendingComponent {
        Component* component;
        const ComponentType* type;
        const nlohmann::json* value;
        std::vector<std::string> where;
        std::string subject;
    };
    void Build(const nlohmann::json& value, GameObject& object);
    void BuildTransform(const nlohmann::json& value, Transform& transform);
    void BuildComponents(const nlohmann::json& value, GameObject& object);
    void BuildChildren(const nlohmann::json& value, GameObject& object);

    World& _world;
    ReadContext& _context;
    std::vector<PendingComponent> _pending;
};

}  // namespace Engine
