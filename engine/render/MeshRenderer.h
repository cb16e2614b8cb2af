#pragma once
// Draws a mesh with its materials: sub-mesh i with material i (the last material serves the
// sub-meshes beyond the list). Plain data: the render system reads it each frame it draws.
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class MeshRenderer : public Script<MeshRenderer, Renderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(Mesh* mesh, Material* material) : mesh(mesh) { SetSharedMaterial(material); }

    Bounds WorldBounds() const override;

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v.Field("mesh", mesh);
    }

    AssetRef<Mesh> mesh;
};

}  // namespace Engine
