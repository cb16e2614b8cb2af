#pragma once
// Internal to engine/scene; game and app code include SceneLoader.h, TypeRegistry.h and ContentCheck.h instead.
// The state of reading one content file: where in the file the reader is (a JSON pointer), the
// problems it found there, the file's objects by path and id, and the resolution of references
// (objects, components, assets, templates, the targets of calls). Field readers (FieldReader.h)
// receive it; they report a problem and carry on, so that one pass finds every problem.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/scene/JsonLocation.h"
#include "engine/scene/Problem.h"

namespace Engine {

class LoadBatch;
class TypeRegistry;
struct ComponentType;
struct HandlerType;

// A required field that a template file leaves unassigned, on one of its components: a file that
// places the template may set it there, so the batch decides where the problem stands.
struct OpenField {
    Handle<Component> component;
    std::string field;
    Problem problem;
};

class ReadContext {
public:
    ReadContext(LoadBatch& batch, std::filesystem::path file, std::string text);
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    const TypeRegistry& Registry() const;
    const std::filesystem::path& File() const { return _file; }
    const std::string& Text() const { return _text; }

    // ---- where the reader is
    class [[nodiscard]] Scope {
    public:
        explicit Scope(ReadContext& context) : _context(context) {}
        ~Scope() { _context._where.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& _context;
    };
    Scope Enter(std::string_view key);
    Scope Enter(size_t index);
    // Deeper than any sensible content: readers stop there instead of recursing on.
    bool TooDeep();
    const std::vector<std::string>& Where() const { return _where; }
    // Goes back to a place that an earlier pass recorded with Where().
    void MoveTo(std::vector<std::string> where) { _where = std::move(where); }
    std::string Pointer() const;
    // What the problems of the moment are about ("SignalListener on 'Hud'"), for messages, and
    // the component whose fields are being read (none for assets).
    void SetSubject(std::string subject, Component* component = nullptr) {
        _subject = std::move(subject);
        _component = component;
        _subjectDepth = _where.size();
    }
    // While set, fields are read over values already there (a placement's "set"): a required
    // field the JSON leaves out is no problem of its own.
    void SetOverriding(bool overriding) { _overriding = overriding; }

    // ---- problems (at the current place)
    void Error(std::string message);
    // "expected <expected>, got <what value is>"
    void WrongType(const nlohmann::json& value, std::string_view expected);
    // "unknown <what> 'name'( of <owner>) (closest: a, b, c)"
    void UnknownName(std::string_view what, std::string_view name, const std::vector<std::string>& known,
                     std::string_view owner = {});
    // A required field left unassigned. In a template file, on a component, it is kept as an
    // open field (OpenFields) instead of being reported at once.
    void Unassigned(std::string_view field, std::string_view note = {});
    void CollectOpenFields() { _collectOpen = true; }
    std::vector<OpenField> TakeOpenFields() { return std::move(_open); }
    // Object keys outside `allowed` are errors naming the closest allowed key.
    void CheckKeys(const nlohmann::json& object, const std::vector<std::string_view>& allowed);
    int ErrorCount() const { return _errors; }

    // ---- the file's objects
    void AddRoot(GameObject& root) { _roots.push_back(&root); }
    void AddId(const std::string& id, GameObject& object);
    const std::vector<GameObject*>& Roots() const { return _roots; }

    // ---- references. Each returns false after reporting a problem; null reads as "unassigned".
    struct ObjectTarget {
        GameObject* object = nullptr;
        const ComponentType* component = nullptr;  // named with "#Type" or "#Type[index]"
        size_t index = 0;
        Engine::Component* Found() const;
    };
    // "Root/Child", "@id/Child", either with "#Type" or "#Type[index]"; or
    // {"template": "relative/file.json"}.
    bool ResolveObject(const nlohmann::json& value, ObjectTarget& target);
    // "Child/Grandchild#Type[index]" below `root`, or "#Type" on it; the component is required.
    bool ResolveInside(GameObject& root, std::string_view path, ObjectTarget& target);
    // The template that `relative` names, to be placed in this file: its root and the required
    // fields it leaves open; nullptr after a reported problem.
    const GameObject* PlaceTemplate(const std::string& relative, const std::vector<OpenField>*& open);
    // The component of `type` on `object` at `index` among those of that type, else nullptr.
    static Engine::Component* FindComponent(const GameObject& object, const ComponentType& type, size_t index = 0);
    // Reports that `object` has no component of `expected`, listing what it has.
    void NoComponent(const GameObject& object, std::string_view expected);
    bool ResolveAsset(const nlohmann::json& value, Asset*& asset);

    // The receiver and handler of one call of an event list: {"target": path} or {"asset": id},
    // with "handler".
    struct CallTarget {
        Handle<Object> object;
        void* (*receiverOf)(Object&) = nullptr;
        void* asset = nullptr;  // the asset as its registered type
        const HandlerType* handler = nullptr;
        std::string receiver;  // for the wiring list: "Root/Child#Type" or the asset's id
    };
    bool ResolveCall(const nlohmann::json& call, CallTarget& target);
    // Adds a call that was read to the batch's wiring list, under what raises it: the listener's
    // signal or variable, else the subject's event list field.
    void NoteCall(const nlohmann::json& call, const CallTarget& target);

    // The name that messages use for a type: its registered name, else its C++ name.
    std::string NameOf(const std::type_info& type) const;
    static const std::string& NameOf(const ComponentType& type);

private:
    GameObject* FindPath(std::string_view path);
    // Steps from `current` down the child names of `rest` ("A/B"); nullptr after a problem.
    GameObject* FindBelow(GameObject* current, std::string_view rest);
    bool ResolveTemplate(const nlohmann::json& value, ObjectTarget& target);
    bool ParseComponent(std::string_view text, ObjectTarget& target);
    void Report(ProblemKind kind, std::string message);

    LoadBatch& _batch;
    std::filesystem::path _file;
    std::string _text;
    JsonLocation _location;  // of _text: declared after it
    std::vector<std::string> _where;
    std::string _subject;
    Component* _component = nullptr;
    size_t _subjectDepth = 0;  // the subject's place in _where: its fields come next
    bool _overriding = false;
    bool _collectOpen = false;
    std::vector<OpenField> _open;
    int _errors = 0;
    std::vector<GameObject*> _roots;
    std::unordered_map<std::string, GameObject*> _ids;
};

}  // namespace Engine
