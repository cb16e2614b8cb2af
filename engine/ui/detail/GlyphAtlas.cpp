/*
 * Turns characters into glyph records and packs their bitmaps into square texture pages. Get looks
 * in the cache and on a miss runs Draw, which measures and rasterizes through the font, asks Place
 * for room and copies the bitmap into the page's CPU-side pixels. Those pixels reach the texture
 * only at Flush, so Flush has to run between the last Get and the draw that samples the page.
 */
#include "engine/ui/detail/GlyphAtlas.h"

#include <algorithm>

#include "engine/core/Errors.h"

namespace Engine {

GlyphAtlas::GlyphAtlas(Font& font, int pixelSize)
    : _font(font), _pixelSize(pixelSize), _metrics(font.Metrics(static_cast<float>(pixelSize))) {}

const Glyph& GlyphAtlas::Get(char32_t codepoint) {
    auto found = _glyphs.find(codepoint);
    if (found != _glyphs.end()) return found->second;
    return _glyphs.emplace(codepoint, Draw(codepoint)).first->second;
}

float GlyphAtlas::Kerning(const Glyph& left, const Glyph& right) {
    return _font.Kerning(left.index, right.index, static_cast<float>(_pixelSize));
}

Texture2D& GlyphAtlas::Page(int index) const { return *At(_pages, index).texture; }

void GlyphAtlas::Flush() {
    for (Sheet& page : _pages)
        if (page.dirty) {
            page.texture->SetPixels(std::move(page.pixels));
            page.pixels = {};
            page.dirty = false;
        }
}

Glyph GlyphAtlas::Draw(char32_t codepoint) {
    float size = static_cast<float>(_pixelSize);
    Glyph glyph;
    glyph.index = _font.GlyphIndex(codepoint);
    glyph.advance = _font.Advance(glyph.index, size);
    Font::PixelBox box = _font.GlyphBox(glyph.index, size);
    // A glyph without ink, such as a space, takes no room: page stays -1 while the advance still
    // moves the pen.
    if (box.width <= 0 || box.height <= 0) return glyph;

    _scratch.assign(static_cast<size_t>(box.width) * box.height, 0);
    _font.Rasterize(glyph.index, size, box, _scratch.data(), box.width);
    int x = 0, y = 0;
    glyph.page = Place(box.width, box.height, x, y);
    // Taken only after Place, which may grow _pages and so move its elements.
    Sheet& page = _pages[glyph.page];
    if (page.pixels.empty()) page.pixels = page.texture->Pixels();  // taken back until the next Flush
    for (int row = 0; row < box.height; ++row) {                    // the bitmap runs top down, the page bottom up
        const uint8_t* from = &_scratch[static_cast<size_t>(row) * box.width];
        // With height 12 and y = 1, bitmap row 0 lands on page row 12 and row 11 on page row 1.
        uint8_t* to = &page.pixels[static_cast<size_t>(y + box.height - 1 - row) * page.size + x];
        std::copy(from, from + box.width, to);
    }
    page.dirty = true;
    glyph.box = {static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.width),
                 static_cast<float>(box.height)};
    float s = static_cast<float>(page.size);
    glyph.uv = {x / s, y / s, box.width / s, box.height / s};
    return glyph;
}

// Padding is added right and above: a 10 x 12 box claims 11 x 13, so after a first glyph at (1, 1)
// the next starts at x = 12. When no page has room, a new one is pushed and the call repeats. The
// page's size doubles until the box and both margins fit (600 wide needs 602, giving 1024), so the
// repeat finds room.
int GlyphAtlas::Place(int width, int height, int& x, int& y) {
    int w = width + kPadding, h = height + kPadding;
    for (size_t i = 0; i < _pages.size(); ++i) {
        Sheet& page = _pages[i];
        if (page.shelfX + w > page.size) {  // start a new shelf above the current one
            page.shelfY += page.shelfHeight;
            page.shelfX = kPadding;
            page.shelfHeight = 0;
        }
        if (page.shelfX + w <= page.size && page.shelfY + h <= page.size) {
            x = page.shelfX;
            y = page.shelfY;
            page.shelfX += w;
            page.shelfHeight = std::max(page.shelfHeight, h);
            return static_cast<int>(i);
        }
    }
    Sheet page;
    page.size = kPageSize;
    while (page.size < std::max(w, h) + kPadding) page.size *= 2;
    page.texture = std::make_unique<Texture2D>(page.size, page.size, TextureFormat::R8, Color{0, 0, 0, 0});
    page.pixels.assign(static_cast<size_t>(page.size) * page.size, 0);
    page.shelfX = page.shelfY = kPadding;
    _pages.push_back(std::move(page));
    return Place(width, height, x, y);
}

}  // namespace Engine
