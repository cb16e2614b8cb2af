/*
 * Tracks the reader's place in a content file as a stack of keys and indexes, files problems at
 * that place, and turns the file's textual references into objects, components, assets and call
 * targets. Readers push a token with Enter and keep the returned Scope while they work below it; a
 * report made after the Scope ends names the parent instead. References split at '#' into a path
 * and a component type, which are looked up among roots, ids and registered types, so roots and
 * ids must be added before references are resolved. Failed lookups report themselves; callers just
 * stop.
 */
#include "engine/scene/detail/ReadContext.h"

#include <algorithm>
#include <charconv>

#include "engine/scene/JsonLocation.h"
#include "engine/scene/Listener.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/detail/ClosestNames.h"
#include "engine/scene/detail/LoadBatch.h"

namespace Engine {

namespace {

// Counted in pointer tokens, not in objects: an object inside a list inside an object uses two,
// the key and the index.
constexpr size_t kMaxDepth = 200;

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// A short, printable description of a value for "got ..." in messages.
std::string Shown(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::array: return "a list of " + std::to_string(value.size()) + " items";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::string: {
            // Escaping to ASCII means the cut below cannot split a multi-byte character, and the
            // replace handler keeps invalid UTF-8 from throwing while a message is being built.
            std::string text = value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
            // The size includes both quotes. A string of 50 plain letters dumps to 52 characters
            // and is cut to the opening quote and 36 letters; the closing quote lost in the cut is
            // put back after the dots.
            if (text.size() > 40) text = text.substr(0, 37) + "...\"";
            return "the string " + text;
        }
        default: return "the number " + value.dump();
    }
}

// "Root/Child/Grandchild": the object's names from its root.
std::string PathOf(const GameObject& object) {
    // Recurses up to the root and appends names on the way back. Names need not be unique, so two
    // siblings of the same name give the same path.
    const Transform* parent = object.transform().Parent();
    return parent ? PathOf(parent->gameObject()) + "/" + object.Name() : object.Name();
}

}  // namespace

// The location index is built from the member _text, since the parameter has been moved from by
// then. This relies on _text being declared before _location.
ReadContext::ReadContext(LoadBatch& batch, std::filesystem::path file, std::string text)
    : _batch(batch), _file(std::move(file)), _text(std::move(text)), _location(_text) {}

const TypeRegistry& ReadContext::Registry() const { return _batch.Registry(); }

// The key is stored raw and converted when a pointer is built. Scopes must end in reverse order,
// because the destructor pops whatever token is last.
ReadContext::Scope ReadContext::Enter(std::string_view key) {
    _where.emplace_back(key);
    return Scope(*this);
}

ReadContext::Scope ReadContext::Enter(size_t index) {
    _where.push_back(std::to_string(index));
    return Scope(*this);
}

bool ReadContext::TooDeep() {
    // 200 tokens still pass and the 201st is reported. The caller has to stop descending on true,
    // or the same error repeats at each deeper level.
    if (_where.size() <= kMaxDepth) return false;
    Error("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return true;
}

// With nothing entered the result is the empty string, which as a JSON pointer means the whole
// document.
std::string ReadContext::Pointer() const {
    std::string pointer;
    for (const std::string& token : _where) pointer.append("/").append(PointerToken(token));
    return pointer;
}

// ---------------------------------------------------------------- problems

void ReadContext::Report(ProblemKind kind, std::string message) {
    // Unassigned fields are reported without raising ErrorCount, so a count of zero does not mean
    // that no problem was found.
    if (kind == ProblemKind::Error) ++_errors;
    std::string pointer = Pointer();
    // The line is looked up before the pointer is moved into the problem.
    int line = _location.LineOfPointer(pointer);
    _batch.Report({kind, _file.generic_string(), line, std::move(pointer), std::move(message)});
}

void ReadContext::Error(std::string message) { Report(ProblemKind::Error, std::move(message)); }

void ReadContext::WrongType(const nlohmann::json& value, std::string_view expected) {
    Error("expected " + std::string(expected) + ", got " + Shown(value));
}

// The hint has three forms: the closest names if there are some, else the first eight known names,
// else a note that there are none. With ten known names and no close one, eight are listed and ",
// ..." follows.
void ReadContext::UnknownName(std::string_view what, std::string_view name, const std::vector<std::string>& known,
                              std::string_view owner) {
    std::string message = "unknown " + std::string(what) + " '" + std::string(name) + "'";
    if (!owner.empty()) message += " of " + std::string(owner);
    std::vector<std::string> closest = ClosestNames(name, known);
    if (!closest.empty()) {
        message += " (closest: " + Joined(closest) + ")";
    } else if (!known.empty()) {
        std::vector<std::string> some(known.begin(),
                                      known.begin() + static_cast<long>(std::min<size_t>(known.size(), 8)));
        message += " (known: " + Joined(some) + (known.size() > some.size() ? ", ..." : "") + ")";
    } else {
        message += " (there are none)";
    }
    Error(std::move(message));
}

// Has three outcomes: silence while a placement's "set" is read, an immediate report, or an open
// field kept for whoever places the template. Keeping it needs both CollectOpenFields and a
// current component, so a field of an asset is reported at once even in a template file.
void ReadContext::Unassigned(std::string_view field, std::string_view note) {
    if (_overriding) return;
    std::string message = "required field '" + std::string(field) + "'";
    if (!_subject.empty()) message += " of " + _subject;
    message += " is unassigned";
    if (!note.empty()) message += " " + std::string(note);
    if (!_collectOpen || !_component) return Report(ProblemKind::Unassigned, std::move(message));
    std::string pointer = Pointer();
    int line = _location.LineOfPointer(pointer);
    // The problem is completed now, with the template's own file and line, because the reader will
    // have moved on when the batch decides what to do with it.
    _open.push_back({Handle<Component>(_component),
                     std::string(field),
                     {ProblemKind::Unassigned, _file.generic_string(), line, std::move(pointer), std::move(message)}});
}

void ReadContext::CheckKeys(const nlohmann::json& object, const std::vector<std::string_view>& allowed) {
    for (auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::vector<std::string> known;
        // "type" and "id" are accepted when allowed but are left out of the suggestions.
        for (std::string_view name : allowed)
            if (name != "type" && name != "id") known.emplace_back(name);
        // Entering the key makes the problem point at the stray field itself rather than at the
        // object around it.
        auto scope = Enter(key);
        UnknownName("field", key, known, _subject);
    }
}

// ---------------------------------------------------------------- objects

void ReadContext::AddId(const std::string& id, GameObject& object) {
    // emplace keeps the first entry, so after a duplicate is reported, references to the id still
    // lead to the object that was added first.
    if (!_ids.emplace(id, &object).second) Error("the id '" + id + "' is given to another object of this file");
}

std::string ReadContext::NameOf(const std::type_info& type) const {
    std::string name = Registry().NameOf(type);
    return name.empty() ? ShortTypeName(type) : name;
}

const std::string& ReadContext::NameOf(const ComponentType& type) { return type.name; }

// Splits off the first name and leaves the rest to FindBelow: "Hud/Bar/Fill" looks for the root
// "Hud" and then "Bar/Fill" below it. A first part starting with '@' is looked up among the ids
// instead, and may name an object at any depth. Of several roots with the same name, the one added
// first wins.
GameObject* ReadContext::FindPath(std::string_view path) {
    std::string_view first = path.substr(0, path.find('/'));
    // Without a slash the first part is the whole path. The size check then avoids a substr beyond
    // the end, which would throw.
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view();
    GameObject* current = nullptr;
    if (first.starts_with('@')) {
        auto found = _ids.find(std::string(first.substr(1)));
        if (found == _ids.end()) {
            std::vector<std::string> ids;
            // The '@' is put back because the name being compared still carries it.
            for (auto& [id, object] : _ids) ids.push_back("@" + id);
            UnknownName("object id", first, ids);
            return nullptr;
        }
        current = found->second;
    } else {
        for (GameObject* root : _roots)
            if (root->Name() == first) {
                current = root;
                break;
            }
        if (!current) {
            if (_roots.empty()) {
                Error("'" + std::string(path) + "' names an object, but this file has none");
                return nullptr;
            }
            std::vector<std::string> names;
            for (GameObject* root : _roots) names.push_back(root->Name());
            UnknownName("object", first, names);
            return nullptr;
        }
    }
    return FindBelow(current, rest);
}

GameObject* ReadContext::FindBelow(GameObject* current, std::string_view rest) {
    // Step by step, so that the message can say which name is missing where.
    while (!rest.empty()) {
        std::string_view name = rest.substr(0, rest.find('/'));
        // Takes the slash away with the name, so "A/B" becomes "B" and then nothing. An empty name
        // still uses up its slash, so the loop comes to an end. An empty path skips the loop and
        // gives the starting object.
        rest = name.size() < rest.size() ? rest.substr(name.size() + 1) : std::string_view();
        Transform* child = current->transform().Find(name);
        if (!child) {
            std::vector<std::string> names;
            for (Transform* t : current->transform().Children()) names.push_back(t->gameObject().Name());
            UnknownName("child", name, names, "'" + current->Name() + "'");
            return nullptr;
        }
        current = &child->gameObject();
    }
    return current;
}

bool ReadContext::ResolveTemplate(const nlohmann::json& value, ObjectTarget& target) {
    // A stray key is reported but does not stop the template from being resolved.
    CheckKeys(value, {"template"});
    auto file = value.find("template");
    if (file == value.end() || !file->is_string()) {
        WrongType(value, "{\"template\": \"relative/path.json\"}");
        return false;
    }
    // Problems that the batch reports while loading the template then stand at the file name.
    auto scope = Enter("template");
    target.object = _batch.TemplateFor(*this, file->get<std::string>());
    return target.object != nullptr;
}

bool ReadContext::ResolveInside(GameObject& root, std::string_view path, ObjectTarget& target) {
    target = {};
    // The last '#' separates the type, so the path before it may contain others. In "#Type" the
    // path is empty and FindBelow returns the root itself.
    size_t hash = path.rfind('#');
    if (hash == std::string_view::npos) {
        Error("expected \"Child/Path#Type\" or \"#Type\" (a component of the placed template), got \"" +
              std::string(path) + "\"");
        return false;
    }
    if (!ParseComponent(path.substr(hash + 1), target)) return false;
    target.object = FindBelow(&root, path.substr(0, hash));
    if (!target.object) return false;
    if (!target.Found()) {
        NoComponent(*target.object, path.substr(hash + 1));
        return false;
    }
    return true;
}

const GameObject* ReadContext::PlaceTemplate(const std::string& relative, const std::vector<OpenField>*& open) {
    return _batch.PlaceTemplate(*this, relative, open);
}

// True does not mean that an object was found: null succeeds with an empty target, so callers that
// need an object must check target.object. An empty string is refused as a wrong type, not read as
// null.
bool ReadContext::ResolveObject(const nlohmann::json& value, ObjectTarget& target) {
    target = {};
    if (value.is_null()) return true;
    if (value.is_object()) return ResolveTemplate(value, target);
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        WrongType(value, "an object path \"Root/Child\", \"@id\", either with \"#Type\", {\"template\": file} or null");
        return false;
    }
    // A view into the JSON value's own string; it must not outlive that value.
    std::string_view path = value.get_ref<const std::string&>();
    size_t hash = path.rfind('#');
    std::string_view typeName = hash == std::string_view::npos ? std::string_view() : path.substr(hash + 1);
    path = path.substr(0, hash);
    // The type is checked before the path, so a reference with both wrong reports the type alone.
    if (hash != std::string_view::npos && !ParseComponent(typeName, target)) return false;
    target.object = FindPath(path);
    if (!target.object) return false;
    if (target.component && !target.Found()) {
        // Built from the parsed target, so an explicit "[0]" is dropped and "[2]" is kept in the
        // message.
        std::string which = target.component->name + (target.index ? "[" + std::to_string(target.index) + "]" : "");
        NoComponent(*target.object, which);
        return false;
    }
    return true;
}

// Reads "Type" or "Type[index]"; without a bracket the index stays at the target's default of 0.
bool ReadContext::ParseComponent(std::string_view text, ObjectTarget& target) {
    std::string_view typeName = text.substr(0, text.find('['));
    if (typeName.size() < text.size()) {
        std::string_view digits = text.substr(typeName.size() + 1);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), target.index);
        // For "Type[2]" the digits are "2]": parsing stops at ']' and one more character must be
        // the end. "[]", "[-1]", "[2]x" and a number too large for size_t all fail. The length
        // test comes before *end is read, so a missing ']' does not read past the text.
        if (error != std::errc() || end + 1 != digits.data() + digits.size() || *end != ']') {
            Error("expected \"#Type\" or \"#Type[index]\" after the object path, got \"#" + std::string(text) + "\"");
            return false;
        }
    }
    target.component = Registry().FindComponent(typeName);
    if (!target.component) UnknownName("component type", typeName, Registry().ComponentNames());
    return target.component != nullptr;
}

Component* ReadContext::ObjectTarget::Found() const {
    return object && component ? FindComponent(*object, *component, index) : nullptr;
}

Component* ReadContext::FindComponent(const GameObject& object, const ComponentType& type, size_t index) {
    // The index counts down on matching components alone, since isInstance is tested first. With
    // index 1 the first match lowers it to 0 and the second is returned.
    for (auto& component : object.Components())
        if (type.isInstance(*component) && index-- == 0) return component.get();
    return nullptr;
}

void ReadContext::NoComponent(const GameObject& object, std::string_view expected) {
    std::vector<std::string> has;
    for (auto& component : object.Components()) has.push_back(NameOf(typeid(*component)));
    Error("'" + object.Name() + "' has no " + std::string(expected) + " component (it has " + Joined(has) + ")");
}

// Like ResolveObject, null succeeds and leaves the asset null.
bool ReadContext::ResolveAsset(const nlohmann::json& value, Asset*& asset) {
    asset = nullptr;
    if (value.is_null()) return true;
    if (!value.is_string()) {
        WrongType(value, "an asset id or null");
        return false;
    }
    const std::string& id = value.get_ref<const std::string&>();
    asset = _batch.FindAsset(id);
    if (!asset) UnknownName("asset id", id, _batch.AssetIds());
    return asset != nullptr;
}

// ---------------------------------------------------------------- calls

bool ReadContext::ResolveCall(const nlohmann::json& call, CallTarget& target) {
    const std::string form = "a call {\"target\": path or \"asset\": id, \"handler\": name(, \"argument\": value)}";
    if (!call.is_object()) {
        WrongType(call, form);
        return false;
    }
    CheckKeys(call, {"target", "asset", "handler", "argument"});
    auto object = call.find("target");
    auto asset = call.find("asset");
    auto handler = call.find("handler");
    // The comparison of the two absences is true when both keys are missing or both are given, so
    // exactly one of "target" and "asset" gets through.
    if ((object == call.end()) == (asset == call.end()) || handler == call.end() || !handler->is_string()) {
        WrongType(call, form);
        return false;
    }
    const ReflectedType* type = nullptr;
    if (object != call.end()) {
        auto scope = Enter("target");
        // Stricter than ResolveObject, which also takes null and templates. With these excluded,
        // success below means that found.object is set.
        if (!object->is_string()) {
            WrongType(*object,
                      "a path to an object of this file, \"Root/Child\" or \"@id\", with \"#Type\" for a component");
            return false;
        }
        ObjectTarget found;
        if (!ResolveObject(*object, found)) return false;
        target.receiver = PathOf(*found.object);
        if (found.component)
            target.receiver +=
                "#" + found.component->name + (found.index ? "[" + std::to_string(found.index) + "]" : "");
        if (found.component) {
            target.object = Handle<Object>(found.Found());
            target.receiverOf = found.component->receiver;
            type = found.component;
        } else {
            // Without "#Type" the object itself receives the call, and its handlers come from the
            // registry's GameObject type.
            target.object = Handle<Object>(found.object);
            target.receiverOf = &TypeRegistry::GameObjectReceiver;
            type = &Registry().GameObjectType();
        }
    } else {
        auto scope = Enter("asset");
        Asset* found = nullptr;
        if (!ResolveAsset(*asset, found)) return false;
        if (!found) {
            Error("a call needs an asset id here, not null");
            return false;
        }
        // Looked up by the asset's dynamic type, so that the receiver pointer and the handler
        // found below belong to the same registered type.
        const AssetType* assetType = Registry().FindAsset(typeid(*found));
        if (!assetType) {
            Error("asset '" + found->id + "' is a " + ShortTypeName(typeid(*found)) + ", which is not registered");
            return false;
        }
        target.asset = assetType->receiver(*found);
        target.receiver = found->id;
        type = assetType;
    }
    // The scope of "target" or "asset" has ended by now, so a problem here points at "handler"
    // beside it. On failure the target is already partly filled and must not be used.
    auto scope = Enter("handler");
    target.handler = type->FindHandler(handler->get_ref<const std::string&>());
    if (!target.handler) UnknownName("handler", handler->get<std::string>(), type->HandlerNames(), type->name);
    return target.handler != nullptr;
}

// Needs a target that ResolveCall accepted, since it reads the handler's name.
void ReadContext::NoteCall(const nlohmann::json& call, const CallTarget& target) {
    if (!_batch.CollectsWiring()) return;
    std::string source;
    // A listener is listed under its source's id, which exists once its variable is assigned;
    // until then the field form below is used.
    if (auto* listener = dynamic_cast<const Listener*>(_component); listener && listener->Source()) {
        source = listener->Source()->id;
    } else {
        // The token just below the subject is the event list's field: with the subject at depth 3
        // and "response", "0" after it, this picks "response" and skips the index.
        std::string field = _subjectDepth < _where.size() ? _where[_subjectDepth] : "";
        source = (_component ? PathOf(_component->gameObject()) + "#" + NameOf(typeid(*_component)) : _subject) + "." +
                 field;
    }
    std::string handler = target.receiver + "." + target.handler->name;
    if (auto argument = call.find("argument"); argument != call.end())
        handler += "(" + argument->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ")";
    std::string pointer = Pointer();
    _batch.AddWire({std::move(source), std::move(handler), _file.generic_string(), _location.LineOfPointer(pointer)});
}

}  // namespace Engine
