#pragma once
// Internal to engine/render; game and app code include the headers of engine/render/ outside detail/ instead.
// What a post-process effect draws with (the GPU backend implements it).
namespace Engine {

class Material;
class RenderTexture;

class Blitter {
public:
    virtual ~Blitter() = default;
    // Covers `destination` with `material`'s shader, the source bound as "_MainTex".
    virtual void Blit(const RenderTexture& source, RenderTexture& destination, const Material& material) = 0;
    // Copies `source` into `destination` unchanged.
    virtual void Blit(const RenderTexture& source, RenderTexture& destination) = 0;
};

}  // namespace Engine
