#pragma once
// Internal to engine/scene; game and app code include SceneLoader.h, TypeRegistry.h and ContentCheck.h instead.
// One all-or-nothing load: every file read for one call of the loader (the file asked for, and
// the templates it references), the assets and templates it creates, and every problem found.
// Reading collects problems and never throws; the caller then commits (assets join the world,
// templates join the cache) or rolls back (templates are destroyed, assets dropped), so that a
// failed load leaves nothing behind.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/scene/ContentCheck.h"
#include "engine/scene/FileTexts.h"
#include "engine/scene/Problem.h"
#include "engine/scene/detail/ReadContext.h"

namespace Engine {

class TypeRegistry;

// A loaded template, with the required fields it leaves for the files that place it.
struct CachedTemplate {
    Handle<GameObject> root;
    std::vector<OpenField> open;
};
// Loaded templates by canonical path.
using TemplateCache = std::map<std::filesystem::path, CachedTemplate>;

enum class ContentKind { Unknown, Scene, Template, Assets };

// What a file holds, from its top-level key: "objects", "root" or "assets".
ContentKind KindOf(const nlohmann::json& document);

class LoadBatch {
public:
    LoadBatch(World& world, const TypeRegistry& registry, const TemplateCache& templates,
              const std::vector<std::string>& assetIds);
    ~LoadBatch();
    LoadBatch(const LoadBatch&) = delete;
    LoadBatch& operator=(const LoadBatch&) = delete;

    // Files whose texts are in `unsaved` (by canonical path) are read from there instead of the
    // disk: an editor's documents. The map must outlive the batch.
    void ReadUnsavedFrom(const FileTexts& unsaved) { _unsaved = &unsaved; }

    // ---- reading
    // Asset files as one set: their assets may refer to each other in any order.
    void ReadAssetFiles(const std::vector<std::filesystem::path>& files);
    // The template's root (dormant), or nullptr when the file has errors. The template is used
    // whole: the required fields it leaves unassigned are its own problems.
    GameObject* ReadTemplateFile(const std::filesystem::path& file);
    // The scene's roots, staged as dormant objects for the caller to instantiate.
    std::vector<GameObject*> ReadSceneFile(const std::filesystem::path& file);
    // Any mix of content files, each read as what its top-level key says: assets first (as one
    // set), then templates, then scenes (staged). For validation.
    void ReadContentFiles(const std::vector<std::filesystem::path>& files);

    bool HasErrors() const;
    // Every problem of the batch. A required field that a template leaves unassigned stands at
    // the template when the template is used whole (referenced or loaded) or never placed;
    // otherwise each placement has answered for it (set it, or reported it).
    std::vector<Problem> Problems() const;

    // ---- the outcome
    void Commit(TemplateCache& templates, std::vector<std::string>& assetIds);
    void Rollback();

    // ---- for the files' ReadContexts
    World& world() { return _world; }
    const TypeRegistry& Registry() const { return _registry; }
    Asset* FindAsset(std::string_view id) const;
    std::vector<std::string> AssetIds() const;
    // The template that `relative` (from the folder of `from`'s file) names, used whole (a
    // reference); reports at `from`.
    GameObject* TemplateFor(ReadContext& from, const std::string& relative);
    // The same template, to be placed inside `from`'s file; `open` receives its open fields.
    const GameObject* PlaceTemplate(ReadContext& from, const std::string& relative,
                                    const std::vector<OpenField>*& open);
    void Report(Problem problem) { _problems.push_back(std::move(problem)); }
    // Calls are listed only for a content check: finding a call's line scans its file, which a
    // game's load of every event list would pay for nothing.
    void CollectWiring() { _collectWiring = true; }
    bool CollectsWiring() const { return _collectWiring; }
    void AddWire(WiringLine wire) { _wiring.push_back(std::move(wire)); }
    // Every call read in this batch, in reading order (when collecting).
    const std::vector<WiringLine>& Wiring() const { return _wiring; }
    void AddCreated(GameObject& root) { _created.push_back(Handle<GameObject>(root)); }

private:
    struct Document {
        std::unique_ptr<ReadContext> context;
        nlohmann::json json;
    };
    // The file's text parsed; nullptr (and a problem) when it cannot be read or parsed.
    std::unique_ptr<Document> Open(const std::filesystem::path& file);
    // A template read in this batch: its root (nullptr when the file has errors), its open
    // fields, and how the batch uses it.
    struct TemplateRead {
        GameObject* root = nullptr;
        std::vector<OpenField> open;
        bool usedWhole = false;
        bool placed = false;
    };
    GameObject* FindTemplate(ReadContext& from, const std::string& relative, bool placing,
                             const std::vector<OpenField>** open);
    TemplateRead& ReadTemplateRecord(const std::filesystem::path& file);
    std::unique_ptr<Document> Parse(const std::filesystem::path& file, std::string text);
    void ReadAssets(const std::vector<Document*>& documents);
    GameObject* ReadTemplate(Document& document);
    std::vector<GameObject*> ReadScene(Document& document);
    bool ExpectKind(Document& document, ContentKind kind);
    static std::filesystem::path Key(const std::filesystem::path& file);
    // Runs `read`, turning an exception thrown by a type's own code (a constructor, a loaded
    // hook) into a problem at the place where `context` is.
    template <class F>
    void Guarded(ReadContext& context, F&& read);

    World& _world;
    const TypeRegistry& _registry;
    const TemplateCache& _templates;
    const std::vector<std::string>& _assetIds;
    const FileTexts* _unsaved = nullptr;

    std::vector<std::unique_ptr<Asset>> _assets;
    std::unordered_map<std::string, Asset*> _assetsById;
    std::vector<Handle<GameObject>> _created;             // roots to destroy on rollback
    std::map<std::filesystem::path, TemplateRead> _read;  // templates read here
    std::vector<std::filesystem::path> _reading;          // templates being read, for cycles
    std::vector<Problem> _problems;
    std::vector<WiringLine> _wiring;
    bool _collectWiring = false;
};

}  // namespace Engine
