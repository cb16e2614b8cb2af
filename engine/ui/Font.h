#pragma once
// A TrueType font, read with stb_truetype. The file is read on first use; its glyphs are drawn
// into a GlyphAtlas per pixel size, made on first request and kept for the font's life. Sizes
// are em sizes: a font of 20 pixels has an em square 20 pixels tall.
//
// Costs: the file stays in memory (about 700 KB for DejaVu Sans); each atlas holds one-channel
// pages of 512 x 512 pixels or more.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Rect.h"

namespace Engine {

class GlyphAtlas;

class Font : public Asset {
public:
    struct VerticalMetrics {
        float ascent = 0;   // above the baseline
        float descent = 0;  // below it, negative
        float lineGap = 0;
    };
    // A glyph's pixel box relative to the pen on the baseline, with y up.
    struct PixelBox {
        int x = 0, y = 0, width = 0, height = 0;
    };

    Font();
    explicit Font(std::string path);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The .ttf file.
    std::string path;

    // Reads the file unless that is done; throws std::runtime_error naming the file and the
    // reason, then again (without reading) on every later call.
    void Load();

    // At `pixelSize` pixels per em.
    VerticalMetrics Metrics(float pixelSize);
    // 0 (the font's box for missing characters) when the font has no glyph for it.
    int GlyphIndex(char32_t codepoint);
    float Advance(int glyph, float pixelSize);
    float Kerning(int left, int right, float pixelSize);
    PixelBox GlyphBox(int glyph, float pixelSize);
    // Draws the glyph's coverage into `out`, rows top to bottom, `box` as GlyphBox gives it.
    void Rasterize(int glyph, float pixelSize, const PixelBox& box, uint8_t* out, int stride);

    GlyphAtlas& Atlas(int pixelSize);

    template <class V>
    void Reflect(V& v) {
        v.Field("path", path, FieldFlag::Required);
    }

private:
    struct Face;
    Face& LoadedFace();

    std::unique_ptr<Face> _face;
    std::string _error;
    std::vector<std::unique_ptr<GlyphAtlas>> _atlases;
};

}  // namespace Engine
