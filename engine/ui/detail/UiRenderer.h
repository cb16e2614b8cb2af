#pragma once
// Internal to engine/ui; game and app code include the component headers of engine/ui/ (Canvas.h, Image.h, Text.h, Button.h, …) instead.
// Draws the interface through the renderer's passes: camera canvases and text labels in the 3D
// world in each camera's pass (depth-tested against the scene), overlay canvases in the overlay
// pass, over everything, bottom canvas first. Images draw with the "Sprite" shader (or their own
// material), text with "Text" and the glyph atlas of its size.
//
// The UiSystem makes one when its world has a RenderSystem and keeps it; nothing else needs
// doing. Each frame it lays the canvases out again before drawing (objects moved since step 1),
// then merges neighbouring quads that share a texture into one dynamic draw.
//
// Costs: one material per texture drawn, kept while the texture exists; vertex buffers reused
// from frame to frame.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;
class Font;
struct LaidOutGraphic;
struct TextSettings;
class Image;
class ShaderRegistry;
class Text;
class UiSystem;
struct RenderContext;

class UiRenderer {
public:
    UiRenderer(UiSystem& ui, const ShaderRegistry& shaders);

    void DrawCameraPass(RenderContext& context);
    void DrawOverlayPass(RenderContext& context);

private:
    void LayOutOncePerFrame(RenderContext& context);
    void Begin(RenderContext& context, const ViewUniforms& view);
    void End();
    void DrawCanvas(const Canvas& canvas);
    void AddImage(const Image& image, const LaidOutGraphic& entry);
    void AddText(Text& text, int pixelSize, const TextSettings& settings, const Matrix4& model);
    // Quads that share a material go into one draw; another material draws what is pending first.
    void AddQuad(const Material& material, const Matrix4& model, const Rect& box, const Rect& uv, const Color& color);
    void Flush();
    Material& MaterialFor(const Shader* shader, const Texture* texture);

    struct Key {
        const Shader* shader;
        const Texture* texture;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.shader) ^ (std::hash<const void*>()(k.texture) * 31);
        }
    };

    UiSystem& _ui;
    const ShaderRegistry& _shaders;  // binds the shaders that images' own materials name
    const Shader* _sprite;
    const Shader* _text;
    long long _laidOutFrame = -1;
    std::unordered_map<Key, std::unique_ptr<Material>, KeyHash> _materials;
    std::vector<const Font*> _failedFonts;  // logged once each
    RenderContext* _context = nullptr;      // during a pass
    ViewUniforms _view;
    const Material* _batchMaterial = nullptr;
    std::vector<DrawVertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace Engine
