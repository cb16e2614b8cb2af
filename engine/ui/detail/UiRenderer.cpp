/*
 * Draws the interface as batches of coloured, textured quads, in a camera pass and an overlay
 * pass. Whichever pass comes first in a frame updates the layout; each then goes through Begin,
 * the canvases from bottom to top, and End. Images and glyphs both end in AddQuad, which gathers
 * vertices until the material changes and Flush issues a draw call. The context and the batch are
 * shared state, so quads may be added only between Begin and End.
 */
#include "engine/ui/detail/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

// Called from the constructor's initializers, so a missing shader stops construction and the
// stored shader pointers are never null.
const Shader& Required(const ShaderRegistry& shaders, const char* name) {
    const Shader* shader = shaders.Find(name);
    if (!shader) throw InvalidOperationError(std::string("the interface needs the \"") + name + "\" shader");
    return *shader;
}

}  // namespace

UiRenderer::UiRenderer(UiSystem& ui, const ShaderRegistry& shaders)
    : _ui(ui), _shaders(shaders), _sprite(&Required(shaders, "Sprite")), _text(&Required(shaders, "Text")) {}

// Has to come before Begin: it may destroy cached materials, and _batchMaterial can still point at
// one from the previous pass until Begin resets it.
void UiRenderer::LayOutOncePerFrame(RenderContext& context) {
    long long frame = context.world.time().FrameCount();
    if (frame == _laidOutFrame) return;
    _laidOutFrame = frame;
    _ui.UpdateLayout();
    // Materials of textures that no longer exist go with them.
    std::erase_if(_materials,
                  [](const auto& entry) { return entry.first.texture && !entry.second->GetTexture("_MainTex"); });
}

void UiRenderer::DrawCameraPass(RenderContext& context) {
    LayOutOncePerFrame(context);
    Begin(context, context.view);
    for (const Canvas* canvas : _ui.Canvases())
        if (canvas->DrawingCamera() == context.camera) DrawCanvas(*canvas);
    // Texts under a canvas are left out here because DrawCanvas reaches them through the canvas's
    // graphics list.
    for (Text* text : _ui.Texts())
        if (text->IsActiveAndEnabled() && !text->canvas())
            AddText(*text, Text::kWorldPixelSize, text->Settings(), text->transform().LocalToWorldMatrix());
    End();
}

void UiRenderer::DrawOverlayPass(RenderContext& context) {
    LayOutOncePerFrame(context);
    ViewUniforms view = context.view;
    float w = static_cast<float>(context.target.Width()), h = static_cast<float>(context.target.Height());
    view.viewProjection = glm::ortho(0.0f, w, 0.0f, h, -1e4f, 1e4f);  // overlay world units are screen pixels
    Begin(context, view);
    bool cleared = false;
    for (const Canvas* canvas : _ui.Canvases()) {
        if (canvas->DrawingCamera()) continue;
        // Done at the first overlay canvas only, so a frame without one begins no extra pass, and
        // later canvases do not clear the depth of earlier ones.
        if (!cleared) {  // the scene's depth must not hide the overlay
            context.device.BeginPass(context.target, nullptr, true);
            cleared = true;
        }
        DrawCanvas(*canvas);
    }
    End();
}

void UiRenderer::Begin(RenderContext& context, const ViewUniforms& view) {
    _context = &context;
    _view = view;
    _batchMaterial = nullptr;
    _vertices.clear();
    _indices.clear();
}

void UiRenderer::End() {
    Flush();
    _context = nullptr;
}

void UiRenderer::Flush() {
    if (!_indices.empty() && _batchMaterial) _context->device.DrawDynamic(_vertices, _indices, *_batchMaterial, _view);
    _vertices.clear();
    _indices.clear();
}

// Graphics with the same shader and texture get the same Material object, which is what lets
// AddQuad batch them by address. The map owns materials by pointer, so their addresses hold while
// it grows. _Color stays white because the tint travels in the vertices.
Material& UiRenderer::MaterialFor(const Shader* shader, const Texture* texture) {
    std::unique_ptr<Material>& slot = _materials[{shader, texture}];
    if (!slot || slot->GetTexture("_MainTex") != texture) {  // a texture born where a dead one was
        slot = std::make_unique<Material>(shader);
        slot->SetColor("_Color", {1, 1, 1, 1});
        if (texture) slot->SetTexture("_MainTex", texture);
    }
    return *slot;
}

void UiRenderer::DrawCanvas(const Canvas& canvas) {
    float scale = canvas.ScaleFactor();
    for (const LaidOutGraphic& entry : canvas.Graphics()) {
        Graphic* graphic = entry.graphic;
        // Checked again at draw time, since the list dates from the last layout.
        if (!graphic->IsActiveAndEnabled() || graphic->color.a <= 0) continue;
        if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            AddImage(*image, entry);
        } else if (auto* text = dynamic_cast<Text*>(graphic)) {
            AddText(*text, text->PixelSizeOn(scale), text->SettingsIn(entry.rect), entry.localToWorld);
        }
    }
}

void UiRenderer::AddImage(const Image& image, const LaidOutGraphic& entry) {
    const Sprite* sprite = image.ActiveSprite();
    const Texture* texture = sprite ? sprite->texture.Get() : nullptr;
    const Material* own = image.material.Get();
    // A material from scene data names its shader: bind it on first use; an unknown name draws nothing.
    if (own && !own->BindShader(_shaders)) return;
    // An image's own material is used as it is; the sprite's texture is not put into it, though
    // the sprite still supplies the UVs.
    const Material& material = own ? *own : MaterialFor(_sprite, texture);
    Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
    AddQuad(material, entry.localToWorld, image.DrawRect(entry.rect), uv, image.color);
}

void UiRenderer::AddText(Text& text, int pixelSize, const TextSettings& settings, const Matrix4& model) {
    const Font* font = text.font.Get();
    if (!font || text.text.empty() || text.color.a <= 0) return;
    // One failure takes the font out for all texts using it, so a broken font logs one error
    // instead of one per frame.
    if (std::find(_failedFonts.begin(), _failedFonts.end(), font) != _failedFonts.end()) return;
    try {
        const TextLayout& layout = text.Layout(pixelSize, settings);
        GlyphAtlas& atlas = *text.Atlas();
        // Comes after Layout, which may have drawn new glyphs into the atlas, and before any quad
        // that samples its pages is submitted.
        atlas.Flush();
        for (const GlyphQuad& quad : layout.Quads())
            AddQuad(MaterialFor(_text, &atlas.Page(quad.page)), model, quad.box, quad.uv, text.color);
    } catch (const std::exception& error) {
        _failedFonts.push_back(font);
        _context->world.log().Error("text on '{}' is not drawn: {}", text.gameObject().Name(), error.what());
    }
}

void UiRenderer::AddQuad(const Material& material, const Matrix4& model, const Rect& box, const Rect& uv,
                         const Color& color) {
    if (box.width == 0 || box.height == 0) return;
    // Flush draws with the old _batchMaterial, so it must run before the assignment, and before
    // base is read because it empties the vertices. Materials in the order A, B, A cost three
    // draws: quads are not regrouped, which keeps later graphics on top.
    if (&material != _batchMaterial) Flush();
    _batchMaterial = &material;
    auto base = static_cast<uint32_t>(_vertices.size());
    uint32_t packed = DrawVertex::Pack(color);
    const Vector3 normal{0, 0, -1};
    // Lower left, upper left, upper right, lower right; uvs follows the same order so that each
    // corner keeps its texel.
    const Vector2 corners[4] = {box.Min(), {box.xMin(), box.yMax()}, box.Max(), {box.xMax(), box.yMin()}};
    const Vector2 uvs[4] = {uv.Min(), {uv.xMin(), uv.yMax()}, uv.Max(), {uv.xMax(), uv.yMin()}};
    for (int i = 0; i < 4; ++i) {
        Vector4 p = model * Vector4(corners[i], 0, 1);
        _vertices.push_back({Vector3(p), normal, uvs[i], packed});
    }
    // Two triangles share the diagonal from corner 0 to corner 2; the second quad of a batch has
    // base 4 and gives 4, 5, 6 and 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(base + i);
}

}  // namespace Engine
