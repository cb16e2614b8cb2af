/*
 * Keeps two lists in step: `_materials` says what each slot draws with, and `_own` keeps alive the
 * private copies that GetMaterial makes. A slot counts as owned only while both point at the same
 * material.
 */
#include "engine/render/Renderer.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"

namespace Engine {

// Copying `_materials` alone would leave the new renderer pointing at the other's private copies,
// so each of those is cloned and its slot repointed; shared slots stay shared.
Renderer::Renderer(const Renderer& other) : Behaviour(other), _materials(other._materials) {
    _own.resize(_materials.size());
    for (size_t i = 0; i < _materials.size(); ++i)
        if (other.HasOwnMaterial(static_cast<int>(i))) {
            _own[i] = std::make_shared<Material>(*other._own[i]);
            _materials[i] = _own[i].get();
        }
}

Material* Renderer::GetSharedMaterial(int index) const {
    if (index < 0 || index >= MaterialCount()) return nullptr;
    return _materials[static_cast<size_t>(index)].Get();
}

void Renderer::SetSharedMaterial(Material* material, int index) {
    if (index < 0) CheckIndex(index, MaterialCount(), "material slot");
    if (index >= MaterialCount()) _materials.resize(static_cast<size_t>(index) + 1);
    _own.resize(_materials.size());
    _materials[static_cast<size_t>(index)] = material;
    _own[static_cast<size_t>(index)].reset();
}

void Renderer::SetSharedMaterials(std::vector<AssetRef<Material>> materials) {
    _materials = std::move(materials);
    _own.assign(_materials.size(), nullptr);
}

bool Renderer::HasOwnMaterial(int index) const {
    // Reflect exposes `_materials` but not `_own`, so `_own` can be shorter until a setter or
    // GetMaterial resizes it.
    if (index < 0 || index >= MaterialCount() || static_cast<size_t>(index) >= _own.size()) return false;
    const auto& own = _own[static_cast<size_t>(index)];
    return own && _materials[static_cast<size_t>(index)].Get() == own.get();
}

Material& Renderer::GetMaterial(int index) {
    Material* shared = GetSharedMaterial(index);
    if (!shared)
        throw NullReferenceError("renderer on " + gameObject().Name() + " has no material in slot " +
                                 std::to_string(index));
    if (HasOwnMaterial(index)) return *shared;
    _own.resize(_materials.size());
    auto own = std::make_shared<Material>(*shared);
    own->name = shared->name + " (Instance)";
    // The copy must not carry the original's asset id, or two materials would answer to one id.
    own->id.clear();
    _own[static_cast<size_t>(index)] = own;
    _materials[static_cast<size_t>(index)] = own.get();
    return *own;
}

}  // namespace Engine
