#pragma once
// A libFuzzer mutator for content files that keeps most inputs valid JSON: it parses the input,
// changes one node (a value, a key, a list), using the scene format's own words (the registry's
// type, field and handler names, and the strings the input already holds), and writes it back.
// An input that is not JSON, and one mutation in eight, gets libFuzzer's byte mutations instead.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/TypeRegistry.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

class JsonMutator {
public:
    using Json = nlohmann::ordered_json;

    explicit JsonMutator(const Engine::TypeRegistry& registry) {
        auto addType = [this](const std::string& name, const Engine::ReflectedType* type) {
            _types.push_back(name);
            if (!type) return;
            for (const Engine::FieldInfo& field : type->fields) _fields.push_back(field.name);
            for (const std::string& handler : type->HandlerNames()) _words.push_back(handler);
        };
        for (const std::string& name : registry.ComponentNames()) addType(name, registry.FindComponent(name));
        for (const std::string& name : registry.AssetNames()) addType(name, registry.FindAsset(name));
        for (const char* key : {"type", "id", "name", "children", "components", "transform", "position", "rotation",
                                "scale", "template", "set", "root", "objects", "assets", "active", "tag"})
            _fields.push_back(key);
        _words.insert(_words.end(), _types.begin(), _types.end());
        _words.insert(_words.end(), _fields.begin(), _fields.end());
    }

    size_t Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed) const {
        std::minstd_rand random(seed);
        Json json = Json::parse(data, data + size, nullptr, false);
        if (json.is_discarded() || random() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
        std::vector<Json*> nodes;
        Collect(json, nodes);
        std::vector<std::string> strings;
        for (Json* node : nodes)
            if (node->is_string()) strings.push_back(node->get<std::string>());
        Json& node = *nodes[random() % nodes.size()];
        Json other = *nodes[random() % nodes.size()];  // a copy: the change may drop it
        Change(node, other, strings, random);
        std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
        if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
        std::memcpy(data, text.data(), text.size());
        return text.size();
    }

private:
    static void Collect(Json& json, std::vector<Json*>& nodes) {
        nodes.push_back(&json);
        if (json.is_structured())
            for (Json& member : json) Collect(member, nodes);
    }

    const std::string& Pick(const std::vector<std::string>& from, std::minstd_rand& random) const {
        return from[random() % from.size()];
    }

    Json Scalar(const std::vector<std::string>& strings, std::minstd_rand& random) const {
        static const Json kNumbers[] = {0,    1,     -1,     2,          0.5,           -0.0,         1e-9,        1e9,
                                        1e38, 1e308, -1e308, 2147483647, -2147483648LL, 2147483648LL, 4294967296LL};
        switch (random() % 6) {
            case 0: return kNumbers[random() % std::size(kNumbers)];
            case 1: return random() % 2 == 0;
            case 2: return nullptr;
            case 3: return strings.empty() ? Json(Pick(_words, random)) : Json(Pick(strings, random));
            case 4: return Json::array({random() % 3, random() % 3, random() % 3});
            default: return Pick(_words, random);
        }
    }

    void Change(Json& node, const Json& other, const std::vector<std::string>& strings,
                std::minstd_rand& random) const {
        switch (random() % 8) {
            case 0: node = other; return;  // a part of the file in another place: templates in templates
            case 1: node = Scalar(strings, random); return;
            case 2:
                if (node.is_string())
                    node = Pick(random() % 2 ? _types : _fields, random);
                else
                    node = Scalar(strings, random);
                return;
            default: break;
        }
        if (node.is_object()) {
            if (!node.empty() && random() % 3 == 0) {
                auto it = node.begin();
                std::advance(it, static_cast<long>(random() % node.size()));
                node.erase(it);
            } else {
                node[Pick(_fields, random)] = random() % 2 ? other : Scalar(strings, random);
            }
        } else if (node.is_array()) {
            size_t at = node.empty() ? 0 : random() % node.size();
            switch (random() % 3) {
                case 0:
                    if (!node.empty()) node.erase(at);
                    break;
                case 1:
                    if (!node.empty()) node.push_back(Json(node[at]));
                    break;
                default: node.push_back(other);
            }
        } else if (node.is_number()) {
            node = Scalar(strings, random);
        } else {
            node = Json::object({{"type", Pick(_types, random)}});
        }
    }

    std::vector<std::string> _types;   // component and asset type names
    std::vector<std::string> _fields;  // field names of every type, and the format's own keys
    std::vector<std::string> _words;   // all of them, and handler names
};
