#pragma once
// Base of the components that draw with materials (MeshRenderer). A renderer holds one material
// per sub-mesh, shared by reference.
//
// GetSharedMaterial reads the material in a slot as it is. GetMaterial gives this renderer its
// own copy of it, made on the first call and kept (until SetSharedMaterial puts another material
// in that slot): writing its parameters changes this renderer only, never the objects that share
// the original. Instantiating an object copies its renderers' own materials too.
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/render/Material.h"

namespace Engine {

class Renderer : public Behaviour {
public:
    int MaterialCount() const { return static_cast<int>(_materials.size()); }
    // The material in `index`, nullptr when the slot is empty or out of range.
    Material* GetSharedMaterial(int index = 0) const;
    // Grows the slots to reach `index`; drops this renderer's own copy of that slot.
    void SetSharedMaterial(Material* material, int index = 0);
    void SetSharedMaterials(std::vector<AssetRef<Material>> materials);
    // This renderer's own copy of material `index`, made on first access. Throws
    // NullReferenceError when the slot holds no material.
    Material& GetMaterial(int index = 0);
    bool HasOwnMaterial(int index = 0) const;

    // The world-space box that culling and back-to-front sorting use.
    virtual Bounds WorldBounds() const = 0;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("materials", _materials);
    }

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

private:
    std::vector<AssetRef<Material>> _materials;
    std::vector<std::shared_ptr<Material>> _own;  // parallel to _materials; null where shared
};

}  // namespace Engine
