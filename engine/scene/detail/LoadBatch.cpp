/*
 * Turns scene, template and asset files into staged objects and assets that the caller then
 * commits or rolls back. Open and Parse give a Document, the JSON beside the ReadContext that
 * holds its text and place; the Read functions walk it inside Guarded and add what goes wrong to
 * one shared problem list. References met on the way come back through the context to FindAsset
 * and FindTemplate, so reading one file can read others, nested. Templates are kept by canonical
 * path, so a batch reuses its first reading of each. Commit or Rollback comes last, once reading
 * is over.
 */
#include "engine/scene/detail/LoadBatch.h"

#include <algorithm>
#include <optional>

#include "engine/core/BoundedFile.h"
#include "engine/scene/JsonLocation.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/detail/ObjectReader.h"

namespace Engine {

namespace {

// nlohmann's message without its "[json.exception...] " tag, and printable whatever the bytes.
std::string ParseMessage(const std::string& what) {
    size_t tag = what.find("] ");
    std::string message = tag == std::string::npos ? what : what.substr(tag + 2);
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return message;
}

}  // namespace

// The first key found decides: a file with both "objects" and "root" is a scene, and ExpectKind's
// key check then meets the extra "root". The value under the key is not looked at, so {"objects":
// 3} is a scene too, and ReadScene reports the wrong type.
ContentKind KindOf(const nlohmann::json& document) {
    if (!document.is_object()) return ContentKind::Unknown;
    if (document.contains("objects")) return ContentKind::Scene;
    if (document.contains("root")) return ContentKind::Template;
    if (document.contains("assets")) return ContentKind::Assets;
    return ContentKind::Unknown;
}

// Keeps references, not copies: the world, registry, template cache and id list must all outlive
// the batch.
LoadBatch::LoadBatch(World& world, const TypeRegistry& registry, const TemplateCache& templates,
                     const std::vector<std::string>& assetIds)
    : _world(world), _registry(registry), _templates(templates), _assetIds(assetIds) {}

// Neither commits nor rolls back: staged objects are destroyed only by Rollback, so a caller that
// abandons a load has to call it.
LoadBatch::~LoadBatch() = default;

std::filesystem::path LoadBatch::Key(const std::filesystem::path& file) { return FileTextsKey(file); }

// Gives different spellings of one file the same key, as "a/../b.json" and "b.json", which cache,
// cycle check and unsaved texts all rely on. weakly_canonical also accepts a path whose last parts
// do not exist. If it fails, the fallback tidies the absolute path without following symbolic
// links.
std::filesystem::path FileTextsKey(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(file, error);
    return error ? std::filesystem::absolute(file, error).lexically_normal() : canonical;
}

// An exception ends only the step passed in, so callers go on with the next file or asset. Only
// types derived from std::exception are caught.
template <class F>
void LoadBatch::Guarded(ReadContext& context, F&& read) {
    try {
        read();
    } catch (const std::exception& error) {
        // The scopes have unwound to where the guarded step began: the file, or the asset.
        context.Error("error while reading (" + TypeNameOf(error) + "): " + error.what());
    }
}

std::unique_ptr<LoadBatch::Document> LoadBatch::Open(const std::filesystem::path& file) {
    if (_unsaved)
        if (auto found = _unsaved->find(Key(file)); found != _unsaved->end()) return Parse(file, found->second);
    std::error_code error;
    // This text stands when the path is no regular file, a folder for example; ReadBoundedFile can
    // replace it with its own reason.
    std::string problem = "cannot read the file";
    std::optional<std::string> text;
    if (std::filesystem::is_regular_file(file, error)) text = ReadBoundedFile(file, kContentFileLimit, problem);
    if (!text) {
        if (problem.rfind("larger", 0) == 0) problem = "the file is " + problem + " of a content file";
        _problems.push_back({ProblemKind::Error, file.generic_string(), 0, "", problem});
        return nullptr;
    }
    return Parse(file, std::move(*text));
}

std::unique_ptr<LoadBatch::Document> LoadBatch::Parse(const std::filesystem::path& file, std::string text) {
    auto document = std::make_unique<Document>();
    document->context = std::make_unique<ReadContext>(*this, file, std::move(text));
    // Parses the context's copy, because `text` has been moved from. Error offsets then refer to
    // the same bytes that the context uses to find lines.
    const std::string& source = document->context->Text();
    try {
        document->json = nlohmann::json::parse(source);
    } catch (const nlohmann::json::parse_error& error) {
        // nlohmann counts bytes from 1 and uses 0 for unknown, so byte 15 becomes offset 14, and 0
        // stays at the start of the file.
        _problems.push_back({ProblemKind::Error, file.generic_string(),
                             LineOfOffset(source, error.byte ? error.byte - 1 : 0), "",
                             "invalid JSON: " + ParseMessage(error.what())});
        return nullptr;
    } catch (const nlohmann::json::exception& error) {
        _problems.push_back(
            {ProblemKind::Error, file.generic_string(), 0, "", "invalid JSON: " + ParseMessage(error.what())});
        return nullptr;
    }
    return document;
}

bool LoadBatch::ExpectKind(Document& document, ContentKind kind) {
    // Both tables are indexed by ContentKind's values, so a change to the enum's order or members
    // must be made here too.
    static const char* const kForms[] = {"", "a scene {\"objects\": [...]}", "a template {\"root\": {...}}",
                                         "an asset file {\"assets\": [...]}"};
    static const char* const kKeys[] = {"", "objects", "root", "assets"};
    ReadContext& context = *document.context;
    if (KindOf(document.json) != kind) {
        context.WrongType(document.json, std::string("this file to be ") + kForms[static_cast<int>(kind)]);
        return false;
    }
    // Extra top-level keys are reported but still give true, so the content is read and its
    // problems are found in the same run. True also means the expected key exists, so callers can
    // index it without inserting a null.
    context.CheckKeys(document.json, {kKeys[static_cast<int>(kind)]});
    return true;
}

// ---------------------------------------------------------------- assets

void LoadBatch::ReadAssetFiles(const std::vector<std::filesystem::path>& files) {
    // Owns the documents until ReadAssets returns: its pending entries point into their JSON and
    // contexts.
    std::vector<std::unique_ptr<Document>> documents;
    for (const std::filesystem::path& file : files)
        if (auto document = Open(file)) documents.push_back(std::move(document));
    std::vector<Document*> read;
    for (auto& document : documents) read.push_back(document.get());
    ReadAssets(read);
}

void LoadBatch::ReadAssets(const std::vector<Document*>& documents) {
    struct Pending {
        ReadContext* context;
        const nlohmann::json* value;
        Asset* asset;
        const AssetType* type;
        std::vector<std::string> where;
    };
    std::vector<Pending> pending;
    // Pass one: every asset exists with its id before any field is read.
    for (Document* document : documents) {
        ReadContext& context = *document->context;
        Guarded(context, [&] {
            if (!ExpectKind(*document, ContentKind::Assets)) return;
            const nlohmann::json& list = document->json["assets"];
            auto listScope = context.Enter("assets");
            if (!list.is_array()) return context.WrongType(list, "a list of assets [{\"id\", \"type\", fields...}]");
            for (size_t i = 0; i < list.size(); ++i) {
                auto scope = context.Enter(i);
                const nlohmann::json& entry = list[i];
                auto id = entry.is_object() ? entry.find("id") : entry.end();
                auto typeName = entry.is_object() ? entry.find("type") : entry.end();
                // The order of these tests matters: the iterators are dereferenced only once the
                // entry is known to be an object that has the key, and get_ref throws on a value
                // that is no string.
                if (!entry.is_object() || id == entry.end() || !id->is_string() ||
                    id->get_ref<const std::string&>().empty() || typeName == entry.end() || !typeName->is_string()) {
                    context.WrongType(entry, "an asset {\"id\": \"unique id\", \"type\": name, fields...}");
                    continue;
                }
                const std::string& assetId = id->get_ref<const std::string&>();
                // Covers ids earlier in this set as well as assets already in the world. The first
                // holder keeps the id, and the later entry is skipped.
                if (FindAsset(assetId)) {
                    auto idScope = context.Enter("id");
                    context.Error("the asset id '" + assetId + "' is taken by another asset");
                    continue;
                }
                const AssetType* type = _registry.FindAsset(typeName->get_ref<const std::string&>());
                if (!type) {
                    auto typeScope = context.Enter("type");
                    context.UnknownName("asset type", typeName->get<std::string>(), _registry.AssetNames());
                    continue;
                }
                std::unique_ptr<Asset> asset = type->create();
                asset->id = assetId;
                _assetsById[assetId] = asset.get();
                // Must come before the move below, after which `asset` is null. The raw pointer
                // stays good, since moving a unique_ptr leaves the asset where it is.
                pending.push_back({&context, &entry, asset.get(), type, context.Where()});
                _assets.push_back(std::move(asset));
            }
        });
    }
    // Pass two: fields, now that every id of the set resolves.
    for (Pending& item : pending) {
        Guarded(*item.context, [&] {
            item.context->MoveTo(item.where);
            item.context->SetSubject(item.type->name + " '" + item.asset->id + "'");
            item.type->read(*item.asset, *item.value, *item.context);
            // Runs straight after this asset's own fields, so assets further down the list that it
            // refers to exist but have not had their fields read.
            if (item.type->loaded) item.type->loaded(*item.asset);
        });
    }
}

Asset* LoadBatch::FindAsset(std::string_view id) const {
    auto found = _assetsById.find(std::string(id));
    return found != _assetsById.end() ? found->second : _world.FindAsset(id);
}

std::vector<std::string> LoadBatch::AssetIds() const {
    std::vector<std::string> ids = _assetIds;
    for (auto& [id, asset] : _assetsById) ids.push_back(id);
    return ids;
}

// ---------------------------------------------------------------- templates and scenes

GameObject* LoadBatch::TemplateFor(ReadContext& from, const std::string& relative) {
    return FindTemplate(from, relative, false, nullptr);
}

const GameObject* LoadBatch::PlaceTemplate(ReadContext& from, const std::string& relative,
                                           const std::vector<OpenField>*& open) {
    return FindTemplate(from, relative, true, &open);
}

GameObject* LoadBatch::FindTemplate(ReadContext& from, const std::string& relative, bool placing,
                                    const std::vector<OpenField>** open) {
    // Relative to the folder of the including file: "../props/b.json" named in "scenes/a.json"
    // gives "props/b.json".
    std::filesystem::path file = (from.File().parent_path() / relative).lexically_normal();
    std::filesystem::path key = Key(file);
    // An entry whose root has since been destroyed is passed over, and the file is read again.
    if (auto cached = _templates.find(key); cached != _templates.end() && cached->second.root) {
        if (open) *open = &cached->second.open;
        return cached->second.root.Get();
    }
    // Has to precede the read: a template enters _read only when its reading ends, so a cycle
    // would otherwise recurse without end. With a, b and c being read and c naming b, the chain is
    // "b.json -> c.json -> b.json".
    if (auto first = std::find(_reading.begin(), _reading.end(), key); first != _reading.end()) {
        std::string chain;
        for (auto it = first; it != _reading.end(); ++it) chain += it->filename().string() + " -> ";
        from.Error("template '" + relative + "' includes itself (" + chain + key.filename().string() + ")");
        return nullptr;
    }
    std::error_code error;
    if (!_read.count(key) && !std::filesystem::is_regular_file(file, error)) {
        from.Error("no template file '" + relative + "' (looked for " + file.generic_string() + ")");
        return nullptr;
    }
    TemplateRead& record = ReadTemplateRecord(file);
    (placing ? record.placed : record.usedWhole) = true;
    if (!record.root) {
        from.Error("template '" + relative + "' has errors (listed for " + file.generic_string() + ")");
        return nullptr;
    }
    if (open) *open = &record.open;
    return record.root;
}

GameObject* LoadBatch::ReadTemplateFile(const std::filesystem::path& file) {
    std::filesystem::path key = Key(file);
    if (auto cached = _templates.find(key); cached != _templates.end() && cached->second.root)
        return cached->second.root.Get();
    TemplateRead& record = ReadTemplateRecord(file);
    record.usedWhole = true;
    return record.root;
}

LoadBatch::TemplateRead& LoadBatch::ReadTemplateRecord(const std::filesystem::path& file) {
    std::filesystem::path key = Key(file);
    if (auto read = _read.find(key); read != _read.end()) return read->second;
    std::unique_ptr<Document> document = Open(file);
    if (document) ReadTemplate(*document);
    // When the file could not be opened, this inserts a record with a null root, so later
    // references do not open it again or list its problem twice.
    return _read[key];
}

GameObject* LoadBatch::ReadTemplate(Document& document) {
    ReadContext& context = *document.context;
    std::filesystem::path key = Key(context.File());
    GameObject* root = nullptr;
    _reading.push_back(key);
    context.CollectOpenFields();
    Guarded(context, [&] {
        if (!ExpectKind(document, ContentKind::Template)) return;
        auto scope = context.Enter("root");
        ObjectReader reader(_world, context);
        root = reader.BuildRoot(document.json["root"]);
        // Registered before the fields are read, so that Rollback finds the root even if
        // ReadComponents throws.
        if (root) AddCreated(*root);
        reader.ReadComponents();
    });
    // Reached after an exception as well, since Guarded has caught it; a key left behind would
    // make later references look like cycles.
    _reading.pop_back();
    // One error withholds the whole template. The object itself stays in _created for Rollback to
    // destroy.
    if (context.ErrorCount() > 0) root = nullptr;
    TemplateRead& record = _read[key];
    record.root = root;
    record.open = context.TakeOpenFields();
    return root;
}

std::vector<GameObject*> LoadBatch::ReadSceneFile(const std::filesystem::path& file) {
    std::unique_ptr<Document> document = Open(file);
    // An empty result can mean a failed file or a scene without objects; HasErrors tells them
    // apart.
    return document ? ReadScene(*document) : std::vector<GameObject*>();
}

std::vector<GameObject*> LoadBatch::ReadScene(Document& document) {
    ReadContext& context = *document.context;
    std::vector<GameObject*> roots;
    Guarded(context, [&] {
        if (!ExpectKind(document, ContentKind::Scene)) return;
        const nlohmann::json& objects = document.json["objects"];
        auto scope = context.Enter("objects");
        if (!objects.is_array()) return context.WrongType(objects, "a list of objects");
        ObjectReader reader(_world, context);
        for (size_t i = 0; i < objects.size(); ++i) {
            auto item = context.Enter(i);
            if (GameObject* root = reader.BuildRoot(objects[i])) {
                AddCreated(*root);
                roots.push_back(root);
            }
        }
        // Waits until all roots are built, so a component of the first object can refer to the
        // last one.
        reader.ReadComponents();
    });
    return roots;
}

void LoadBatch::ReadContentFiles(const std::vector<std::filesystem::path>& files) {
    std::vector<std::unique_ptr<Document>> documents;
    std::vector<Document*> byKind[4];
    for (const std::filesystem::path& file : files) {
        std::unique_ptr<Document> document = Open(file);
        if (!document) continue;
        ContentKind kind = KindOf(document->json);
        if (kind == ContentKind::Unknown)
            document->context->WrongType(document->json,
                                         "a scene {\"objects\"}, a template {\"root\"} or an asset file {\"assets\"}");
        // Moving the unique_ptr below leaves the Document in place, so this pointer stays valid.
        // Unknown files land in slot 0, which is not read.
        byKind[static_cast<int>(kind)].push_back(document.get());
        documents.push_back(std::move(document));
    }
    // Assets go first so that their ids resolve in the templates and scenes read next.
    ReadAssets(byKind[static_cast<int>(ContentKind::Assets)]);
    for (Document* document : byKind[static_cast<int>(ContentKind::Template)])
        if (!_read.count(Key(document->context->File()))) ReadTemplate(*document);  // unless referenced already
    for (Document* document : byKind[static_cast<int>(ContentKind::Scene)]) ReadScene(*document);
}

// ---------------------------------------------------------------- outcome

bool LoadBatch::HasErrors() const {
    // Looks only at reported problems; open fields of templates are added by Problems alone.
    return std::any_of(_problems.begin(), _problems.end(),
                       [](const Problem& p) { return p.kind == ProblemKind::Error; });
}

std::vector<Problem> LoadBatch::Problems() const {
    std::vector<Problem> problems = _problems;
    // A template only placed is left out. One used whole, even if also placed, or one read but not
    // referenced, lists its open fields.
    for (auto& [key, record] : _read)
        if (record.usedWhole || !record.placed)
            for (const OpenField& open : record.open) problems.push_back(open.problem);
    return problems;
}

void LoadBatch::Commit(TemplateCache& templates, std::vector<std::string>& assetIds) {
    for (auto& asset : _assets) {
        assetIds.push_back(asset->id);
        _world.AdoptAsset(std::move(asset));
    }
    _assets.clear();
    _assetsById.clear();
    // Templates with errors are not cached, so a later load reads them afresh. The open fields are
    // copied, which keeps Problems complete after a commit.
    for (auto& [key, record] : _read)
        if (record.root) templates[key] = {Handle<GameObject>(record.root), record.open};
    // From here a Rollback destroys nothing, and staged scene roots are the caller's to deal with.
    _created.clear();
}

void LoadBatch::Rollback() {
    // Dormant objects never ran: destroying them calls nothing of theirs. Their references to the
    // dropped assets are never read again.
    for (Handle<GameObject>& root : _created)
        if (GameObject* object = root.Get()) _world.Destroy(*object);
    _created.clear();
    // Drops the open fields too, so Problems has to be called before this to include them;
    // reported problems remain.
    _read.clear();
    _assetsById.clear();
    _assets.clear();
}

}  // namespace Engine
