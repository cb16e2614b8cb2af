/*
 * Builds game objects from JSON in two stages. BuildRoot creates one root with its children and
 * components, either directly through Build or as a copy of a template through Place, and queues
 * each component's fields in _pending. ReadComponents then reads the queued fields, when the
 * objects and components they may refer to exist. The caller builds its roots first and calls
 * ReadComponents once, as the queue is not emptied. The queue points into the JSON, which must
 * outlive the reader.
 */
#include "engine/scene/detail/ObjectReader.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/detail/FieldReader.h"

namespace Engine {

namespace {

// A missing or non-string name gives "GameObject", so the object can be created before its header
// is checked. BuildHeader reads the name again and handles a wrong type.
std::string NameIn(const nlohmann::json& value) {
    if (!value.is_object()) return "GameObject";
    auto name = value.find("name");
    return name != value.end() && name->is_string() ? name->get<std::string>() : "GameObject";
}

}  // namespace

GameObject* ObjectReader::BuildRoot(const nlohmann::json& value) {
    if (!value.is_object()) {
        _context.WrongType(value, "an object {\"name\", \"components\", \"children\", ...}");
        return nullptr;
    }
    if (IsPlacement(value)) {
        // A null parent makes the copy a root. If the template cannot be had, the result is null
        // and there is no root to register.
        GameObject* placed = Place(value, nullptr);
        if (placed) _context.AddRoot(*placed);
        return placed;
    }
    GameObject& root = _world.CreateTemplate(NameIn(value));
    _context.AddRoot(root);
    Build(value, root);
    // Returned even when parts of the object were wrong. Those are reported through the context,
    // which the caller has to ask.
    return &root;
}

void ObjectReader::Build(const nlohmann::json& value, GameObject& object) {
    _context.CheckKeys(value, {"name", "id", "tag", "layer", "active", "transform", "components", "children"});
    // Comes before the components because their message subjects include the object's name.
    BuildHeader(value, object);
    if (auto components = value.find("components"); components != value.end()) {
        auto scope = _context.Enter("components");
        BuildComponents(*components, object);
    }
    if (auto children = value.find("children"); children != value.end()) {
        auto scope = _context.Enter("children");
        BuildChildren(*children, object);
    }
}

GameObject* ObjectReader::Place(const nlohmann::json& value, Transform* parent) {
    _context.CheckKeys(value, {"template", "name", "id", "tag", "layer", "active", "transform", "set"});
    const nlohmann::json& file = value.at("template");
    const GameObject* original = nullptr;
    const std::vector<OpenField>* open = nullptr;
    {
        // The scope ends with this block, so later problems are placed at the object or its "set"
        // and not under "template".
        auto scope = _context.Enter("template");
        if (!file.is_string()) {
            _context.WrongType(file, "a template file \"relative/path.json\"");
            return nullptr;
        }
        original = _context.PlaceTemplate(file.get<std::string>(), open);
    }
    if (!original) return nullptr;
    ObjectRemap remap;
    // Fills `remap` with the copy of each original object. The open fields below name components
    // of the original and are looked up through it.
    GameObject& copy = _world.CopyTemplate(*original, parent, remap);
    BuildHeader(value, copy);
    // Has to run before the loop below, which finds out through _pending which fields "set" gives.
    // It also follows the header, so its messages use the placed object's new name.
    BuildSet(value, copy);
    // Each placement answers for every field the template left open. If the template leaves
    // "target" open and is placed twice, once with "target" in "set" and once without, the second
    // placement alone gets the problem.
    for (const OpenField& field : *open) {
        auto* component = dynamic_cast<Component*>(remap.at(field.component.Get()));
        if (SetGives(*component, field.field)) continue;
        _context.SetSubject(_context.NameOf(typeid(*component)) + " on '" + component->gameObject().Name() + "'",
                            component);
        _context.Unassigned(
            field.field, "(" + file.get<std::string>() + " leaves it to the file that places it: give it in \"set\")");
        // Clears the subject so that later problems of this object do not carry the component's
        // name.
        _context.SetSubject({});
    }
    return &copy;
}

void ObjectReader::BuildSet(const nlohmann::json& value, GameObject& copy) {
    auto set = value.find("set");
    if (set == value.end()) return;
    auto scope = _context.Enter("set");
    if (!set->is_object()) return _context.WrongType(*set, "{\"Child/Path#Type\": {fields}, ...}");
    for (auto& [path, fields] : set->items()) {
        auto entry = _context.Enter(path);
        ReadContext::ObjectTarget target;
        // A path that does not resolve skips its own entry, and the other entries are still
        // applied.
        if (!_context.ResolveInside(copy, path, target)) continue;
        if (!fields.is_object()) {
            _context.WrongType(fields, "an object of fields {\"name\": value}");
            continue;
        }
        // Queued like an ordinary component, but marked as overriding: the component already
        // exists in the copy, and its template was read to the end before it was copied.
        _pending.push_back({target.Found(), target.component, &fields, _context.Where(),
                            target.component->name + " on '" + target.object->Name() + "'", true});
    }
}

bool ObjectReader::SetGives(const Component& component, const std::string& field) const {
    // Several "set" paths can lead to the same component, and one that gives the field is enough.
    // A null does not count: {"target": null} leaves "target" unassigned.
    for (const PendingComponent& pending : _pending)
        if (pending.overriding && pending.component == &component)
            if (auto given = pending.value->find(field); given != pending.value->end() && !given->is_null())
                return true;
    return false;
}

// Serves new objects and placed copies alike. A key that is absent or fails to read changes
// nothing, so a copy keeps what it has from its template.
void ObjectReader::BuildHeader(const nlohmann::json& value, GameObject& object) {
    if (auto name = value.find("name"); name != value.end()) {
        auto scope = _context.Enter("name");
        std::string read;
        if (SceneRead::String(*name, read, _context)) object.SetName(read);
    }
    if (auto id = value.find("id"); id != value.end()) {
        auto scope = _context.Enter("id");
        std::string read;
        if (SceneRead::String(*id, read, _context)) _context.AddId(read, object);
    }
    if (auto tag = value.find("tag"); tag != value.end()) {
        auto scope = _context.Enter("tag");
        std::string read;
        if (SceneRead::String(*tag, read, _context)) object.SetTag(read);
    }
    if (auto layer = value.find("layer"); layer != value.end()) {
        auto scope = _context.Enter("layer");
        long long read = 0;
        // The range makes the cast to int lossless: 31 is accepted and 32 is not.
        if (SceneRead::Integer(*layer, 0, 31, read, _context)) object.SetLayer(static_cast<int>(read));
    }
    if (auto active = value.find("active"); active != value.end()) {
        auto scope = _context.Enter("active");
        bool read = true;
        if (SceneRead::Bool(*active, read, _context)) object.SetActive(read);
    }
    if (auto transform = value.find("transform"); transform != value.end()) {
        auto scope = _context.Enter("transform");
        BuildTransform(*transform, object.transform());
    }
}

void ObjectReader::BuildTransform(const nlohmann::json& value, Transform& transform) {
    if (!value.is_object()) return _context.WrongType(value, "{\"position\", \"rotation\", \"scale\"}");
    _context.CheckKeys(value, {"position", "rotation", "scale"});
    // Starts from the present values, so a part that is not given is written back as it was. A
    // placement with only "position" keeps the template's rotation and scale.
    Vector3 position = transform.LocalPosition(), scale = transform.LocalScale();
    Quaternion rotation = transform.LocalRotation();
    if (auto found = value.find("position"); found != value.end()) {
        auto scope = _context.Enter("position");
        ReadValue(*found, position, _context);
    }
    if (auto found = value.find("rotation"); found != value.end()) {
        auto scope = _context.Enter("rotation");
        ReadValue(*found, rotation, _context);
    }
    if (auto found = value.find("scale"); found != value.end()) {
        auto scope = _context.Enter("scale");
        ReadValue(*found, scale, _context);
    }
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(scale);
}

void ObjectReader::BuildComponents(const nlohmann::json& value, GameObject& object) {
    if (!value.is_array()) return _context.WrongType(value, "a list of components [{\"type\": name, ...}]");
    const TypeRegistry& registry = _context.Registry();
    for (size_t i = 0; i < value.size(); ++i) {
        auto scope = _context.Enter(i);
        const nlohmann::json& entry = value[i];
        auto typeName = entry.is_object() ? entry.find("type") : entry.end();
        // `typeName` is end() for a non-object or a missing key, so the string test has to come
        // last.
        if (!entry.is_object() || typeName == entry.end() || !typeName->is_string()) {
            _context.WrongType(entry, "a component {\"type\": name, fields...}");
            continue;
        }
        // Stays open to the end of the iteration, so an unknown type is reported at "type" itself.
        // For the third component of the first object in a scene, the place is objects, 0,
        // components, 2, type, and the queue keeps objects, 0, components, 2.
        auto typeScope = _context.Enter("type");
        const std::string& name = typeName->get_ref<const std::string&>();
        if (name == "Transform") {
            _context.Error("every object has its Transform already: give \"transform\" on the object instead");
            continue;
        }
        const ComponentType* type = registry.FindComponent(name);
        if (!type) {
            _context.UnknownName("component type", name, registry.ComponentNames());
            continue;
        }
        // The component is created now and its fields wait, so that a field read later can refer
        // to it whatever the order in the file.
        Component& component = object.AddComponent(type->create());
        std::vector<std::string> where = _context.Where();
        where.pop_back();  // the component, not its "type"
        _pending.push_back({&component, type, &entry, std::move(where), type->name + " on '" + object.Name() + "'"});
    }
}

void ObjectReader::BuildChildren(const nlohmann::json& value, GameObject& object) {
    if (!value.is_array()) return _context.WrongType(value, "a list of child objects");
    // Build and BuildChildren call each other once per level. This check ends the descent before
    // any child of a too deep object is created.
    if (_context.TooDeep()) return;
    for (size_t i = 0; i < value.size(); ++i) {
        auto scope = _context.Enter(i);
        if (!value[i].is_object()) {
            _context.WrongType(value[i], "an object {\"name\", \"components\", \"children\", ...}");
            continue;
        }
        // Children are attached to their parent as they are created. A placement that fails has
        // been reported and adds no child, and its siblings are still built.
        if (IsPlacement(value[i]))
            Place(value[i], &object.transform());
        else
            Build(value[i], _world.CreateObject(NameIn(value[i]), &object.transform()));
    }
}

void ObjectReader::ReadComponents() {
    // The caller's scope, "root" or "objects", is still open here, while each queued entry moves
    // the context elsewhere. The position is put back at the end so that the scope closes where it
    // was opened.
    std::vector<std::string> saved = _context.Where();
    // Runs in the order of queueing, so if two "set" entries give the same field, the later one is
    // read last.
    for (PendingComponent& pending : _pending) {
        _context.MoveTo(pending.where);
        _context.SetSubject(pending.subject, pending.component);
        _context.SetOverriding(pending.overriding);
        pending.type->read(*pending.component, *pending.value, _context);
    }
    _context.MoveTo(std::move(saved));
    // Leaves no subject or overriding mark behind for what the context reports or reads next.
    _context.SetSubject({});
    _context.SetOverriding(false);
}

}  // namespace Engine
