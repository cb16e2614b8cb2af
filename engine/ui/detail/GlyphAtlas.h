#pragma once
// Internal to engine/ui; game and app code include the component headers of engine/ui/ (Canvas.h, Image.h, Text.h, Button.h, …) instead.
// The glyphs of one font at one pixel size, drawn on first request into one-channel pages
// (Texture2D, R8) packed shelf by shelf. A glyph keeps its place for the atlas's life. New glyphs
// reach the page textures at Flush, one upload per changed page, which the interface renderer
// calls before it draws.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"

namespace Engine {

struct Glyph {
    int index = 0;      // in the font, for kerning
    float advance = 0;  // pixels
    Rect box;           // pixels, relative to the pen on the baseline, y up; empty for a space
    Rect uv;            // on its page, 0 to 1
    int page = -1;      // -1: nothing to draw
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 512;
    static constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding between glyphs

    GlyphAtlas(Font& font, int pixelSize);

    int PixelSize() const { return _pixelSize; }
    Font& font() const { return _font; }
    const Font::VerticalMetrics& Metrics() const { return _metrics; }

    // The glyph for a character, drawn into a page on first request. The reference stays valid.
    const Glyph& Get(char32_t codepoint);
    float Kerning(const Glyph& left, const Glyph& right);

    int PageCount() const { return static_cast<int>(_pages.size()); }
    // Checked: throws IndexError outside [0, PageCount()).
    Texture2D& Page(int index) const;
    // Copies newly drawn glyphs into the page textures.
    void Flush();

private:
    struct Sheet {
        std::unique_ptr<Texture2D> texture;
        // Rows bottom to top, like the texture. Between a new glyph and Flush only: the texture
        // holds the page's one copy the rest of the time.
        std::vector<uint8_t> pixels;
        int size = 0;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        bool dirty = false;
    };
    // Finds room for a w x h box; returns the page and the box's lower left corner.
    int Place(int width, int height, int& x, int& y);
    Glyph Draw(char32_t codepoint);

    Font& _font;
    int _pixelSize;
    Font::VerticalMetrics _metrics;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::vector<Sheet> _pages;
    std::vector<uint8_t> _scratch;
};

}  // namespace Engine
