/*
 * Reads a TrueType file once and answers questions about its glyphs through stb_truetype. Each
 * query goes through LoadedFace, so the first one may read the file and throw. Face::Scale turns
 * the font's own units into pixels for the size asked for, so one face serves different sizes.
 * Atlas hands out one GlyphAtlas per whole pixel size.
 */
#include "engine/ui/Font.h"

#include <optional>
#include <stdexcept>

// stb_truetype for this file only: Dear ImGui calls libstb's copy, whose font packing works with
// libstb's rectangle packer; a program-wide copy here would take its place without that packer.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/core/BoundedFile.h"
#include "engine/ui/detail/GlyphAtlas.h"

namespace Engine {

// info keeps a pointer into data rather than a copy, so data must stay unchanged and in place once
// stbtt_InitFont has run.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};

    float Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }
};

Font::Font() = default;
Font::Font(std::string path) : path(std::move(path)) {}
// Defined here because destroying the unique_ptr members needs Face and GlyphAtlas complete, and
// the header only declares them.
Font::~Font() = default;

void Font::Load() { LoadedFace(); }

// Either outcome is final: _face or _error is kept, so a later change of path has no effect. The
// new face becomes _face only after stbtt_InitFont succeeds, so a failed load leaves _face null.
Font::Face& Font::LoadedFace() {
    if (_face) return *_face;
    if (!_error.empty()) throw std::runtime_error(_error);
    auto face = std::make_unique<Face>();
    std::string problem;
    std::optional<std::string> bytes = ReadBoundedFile(path, kFontFileLimit, problem);
    if (!bytes) {
        _error = "font " + path + ": " + (problem == "cannot read the file" ? "cannot open the file" : problem);
        throw std::runtime_error(_error);
    }
    face->data.assign(bytes->begin(), bytes->end());
    int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        _error = "font " + path + ": not a TrueType font";
        throw std::runtime_error(_error);
    }
    _face = std::move(face);
    return *_face;
}

Font::VerticalMetrics Font::Metrics(float pixelSize) {
    Face& face = LoadedFace();
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
    float s = face.Scale(pixelSize);
    return {ascent * s, descent * s, gap * s};
}

int Font::GlyphIndex(char32_t codepoint) {
    return stbtt_FindGlyphIndex(&LoadedFace().info, static_cast<int>(codepoint));
}

float Font::Advance(int glyph, float pixelSize) {
    Face& face = LoadedFace();
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &bearing);
    return advance * face.Scale(pixelSize);
}

float Font::Kerning(int left, int right, float pixelSize) {
    Face& face = LoadedFace();
    return stbtt_GetGlyphKernAdvance(&face.info, left, right) * face.Scale(pixelSize);
}

Font::PixelBox Font::GlyphBox(int glyph, float pixelSize) {
    Face& face = LoadedFace();
    float s = face.Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // stb measures y downwards from the baseline
    stbtt_GetGlyphBitmapBox(&face.info, glyph, s, s, &x0, &y0, &x1, &y1);
    // Flips to y up: y0 = -10 and y1 = 2 give a box at y = -2, 12 high, whose bottom is 2 pixels
    // below the baseline.
    return {x0, -y1, x1 - x0, y1 - y0};
}

void Font::Rasterize(int glyph, float pixelSize, const PixelBox& box, uint8_t* out, int stride) {
    Face& face = LoadedFace();
    float s = face.Scale(pixelSize);
    stbtt_MakeGlyphBitmap(&face.info, out, box.width, box.height, stride, s, s, glyph);
}

GlyphAtlas& Font::Atlas(int pixelSize) {
    LoadedFace();
    for (auto& atlas : _atlases)
        if (atlas->PixelSize() == pixelSize) return *atlas;
    // Held by pointer so that references handed out earlier stay valid when the vector grows.
    _atlases.push_back(std::make_unique<GlyphAtlas>(*this, pixelSize));
    return *_atlases.back();
}

}  // namespace Engine
