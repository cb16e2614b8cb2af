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
    // What the problems of the moment are about ("SignalListener on 'Hud'"), for messages.
    void SetSubject(std::string subject) { _subject = std::move(subject); }

    // ---- problems (at the current place)
    void Error(std::string message);
    // "expected <expected>, got <what value is>"
    void WrongType(const nlohmann::json& value, std::string_view expected);
    // "unknown <what> 'name'( of <owner>) (closest: a, b, c)"
    void UnknownName(std::string_view what, std::string_view name, const std::vector<std::string>& known,
                     std::string_view owner = {});
    void Unassigned(std::string_view field);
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
    };
    bool ResolveCall(const nlohmann::json& call, CallTarget& target);

    // The name that messages use for a type: its registered name, else its C++ name.
    std::string NameOf(const std::type_info& type) const;
    static const std::string& NameOf(const ComponentType& type);

private:
    GameObject* FindPath(std::string_view path);
    bool ResolveTemplate(const nlohmann::json& value, ObjectTarget& target);
    bool ParseComponent(std::string_view text, ObjectTarget& target);
    void Report(ProblemKind kind, std::string message);

    LoadBatch& _batch;
    std::filesystem::path _file;
    std::string _text;
    JsonLocation _location;  // of _text: declared after it
    std::vector<std::string> _where;
    std::string _subject;
    int _errors = 0;
    std::vector<GameObject*> _roots;
    std::unordered_map<std::string, GameObject*> _ids;
};

}  // namespace Engine
