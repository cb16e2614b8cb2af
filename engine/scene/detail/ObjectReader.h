#pragma once
// Internal to engine/scene; game and app code include SceneLoader.h, TypeRegistry.h and ContentCheck.h instead.
// Reads the objects of a scene or template file as dormant template objects, in two passes:
// BuildRoot creates every object and component (so that references may point forwards), then
// ReadComponents reads the components' fields, now that every path and id resolves.
//
// An object written {"template": "file.json", ...} places a copy of that template: the copy is
// made in the first pass (so that this file's paths reach inside it), its own "name", "tag",
// "transform", ... replace the template root's, and "set" ({"Child#Type": {fields}}) reads fields
// over the copy's components in the second pass, with this file's references. A required field
// the template leaves open and "set" does not give is reported here, at the placement.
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
        bool overriding = false;  // a placement's "set", read over the copy's fields
    };
    void Build(const nlohmann::json& value, GameObject& object);
    // name, id, tag, layer, active and transform
    void BuildHeader(const nlohmann::json& value, GameObject& object);
    // A placed template's copy, under `parent` (a root when null); nullptr after a problem.
    GameObject* Place(const nlohmann::json& value, Transform* parent);
    void BuildSet(const nlohmann::json& value, GameObject& copy);
    bool SetGives(const Component& component, const std::string& field) const;
    static bool IsPlacement(const nlohmann::json& value) { return value.is_object() && value.contains("template"); }
    void BuildTransform(const nlohmann::json& value, Transform& transform);
    void BuildComponents(const nlohmann::json& value, GameObject& object);
    void BuildChildren(const nlohmann::json& value, GameObject& object);

    World& _world;
    ReadContext& _context;
    std::vector<PendingComponent> _pending;
};

}  // namespace Engine
