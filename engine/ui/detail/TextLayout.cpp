/*
 * Turns UTF-8 text into positioned glyph quads. Build runs the stages in order: Decode fills the
 * code points and their glyphs, BreakLines cuts them into index ranges, and Build then truncates,
 * aligns and emits the quads. Breaking works in atlas pixels and the results are scaled to box
 * units, so the line widths stay unscaled until placement.
 */
#include "engine/ui/detail/TextLayout.h"

#include <algorithm>

namespace Engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr float kSlack = 1e-3f;  // a line that fits exactly is not broken by rounding

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// The next code point of `s` from `i`, advancing `i`; malformed bytes read as U+FFFD.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t at) { return static_cast<unsigned char>(s[at]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (extra < 0) return kReplacement;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is read as the next lead: C3 41 gives U+FFFD
        // and then "A".
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    bool invalid = c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF);
    return overlong || invalid ? kReplacement : c;
}

}  // namespace

void TextLayout::Clear() {
    _codepoints.clear();
    _glyphs.clear();
    _lines.clear();
    _quads.clear();
    _extent = Vector2(0);
}

void TextLayout::Build(std::string_view utf8, GlyphAtlas& atlas, const TextSettings& settings) {
    Clear();
    if (settings.fontSize <= 0) return;
    Decode(utf8, atlas);
    // At font size 14 and 28 pixel glyphs k is 0.5, so a box 100 wide breaks lines at 200 atlas
    // pixels. A negative width turns wrapping off.
    float k = settings.fontSize / static_cast<float>(atlas.PixelSize());  // box units per atlas pixel
    bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    BreakLines(atlas, wrap ? settings.box.width / k : -1);

    const Font::VerticalMetrics& m = atlas.Metrics();
    float ascent = m.ascent * k, descent = m.descent * k;
    float lineHeight = (m.ascent - m.descent + m.lineGap) * k * settings.lineSpacing;
    // The first line counts ascent to descent only; each further one adds a full lineHeight, so
    // line gap and lineSpacing act between lines. Descent is subtracted, being negative below the
    // baseline.
    auto blockHeight = [&](size_t lines) { return lines == 0 ? 0 : ascent - descent + (lines - 1) * lineHeight; };
    // Lines go from the bottom up, and none remain when the box is lower than a single line.
    if (settings.verticalOverflow == VerticalWrapMode::Truncate)
        while (!_lines.empty() && blockHeight(_lines.size()) > settings.box.height + kSlack) _lines.pop_back();

    const Rect& box = settings.box;
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so row 1 and
    // column 2.
    int row = static_cast<int>(settings.alignment) / 3, column = static_cast<int>(settings.alignment) % 3;
    float height = blockHeight(_lines.size());
    float top = row == 0 ? box.yMax() : row == 1 ? box.Center().y + height * 0.5f : box.yMin() + height;
    float widest = 0;
    for (size_t j = 0; j < _lines.size(); ++j) {
        const Line& line = _lines[j];
        float width = line.width * k;
        widest = std::max(widest, width);
        float baseline = top - ascent - static_cast<float>(j) * lineHeight;
        float pen = column == 0 ? box.xMin() : column == 1 ? box.Center().x - width * 0.5f : box.xMax() - width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = *_glyphs[i];
            if (i > line.begin) pen += atlas.Kerning(*_glyphs[i - 1], g) * k;
            if (g.page >= 0)
                _quads.push_back(
                    {{pen + g.box.x * k, baseline + g.box.y * k, g.box.width * k, g.box.height * k}, g.uv, g.page});
            pen += g.advance * k;
        }
    }
    _extent = {widest, height};
}

// Keeps _codepoints and _glyphs the same length, index for index. A newline has a null glyph,
// which is why lines must end before it; a tab takes the glyph of a space.
void TextLayout::Decode(std::string_view utf8, GlyphAtlas& atlas) {
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = NextCodepoint(utf8, i);
        if (c == U'\r') continue;
        _codepoints.push_back(c);
        _glyphs.push_back(c == U'\n' ? nullptr : &atlas.Get(IsSpace(c) ? U' ' : c));
    }
}

// Breaks greedily. With glyphs 1 wide, no kerning and maxWidth 4, "ab cd" overflows at "d": the
// line "ab" is pushed, start moves to "c", x becomes 1 and "d" makes it 2. Empty text gives one
// empty line, and a final newline adds one.
void TextLayout::BreakLines(GlyphAtlas& atlas, float maxWidth) {
    size_t start = 0, lastBreak = 0;  // lastBreak: just after the latest space, 0 for none
    float x = 0;
    for (size_t i = 0; i < _codepoints.size(); ++i) {
        char32_t c = _codepoints[i];
        if (c == U'\n') {
            PushLine(atlas, start, i);
            start = i + 1;
            x = 0;
            lastBreak = 0;
            continue;
        }
        float advance = _glyphs[i]->advance + (i > start ? atlas.Kerning(*_glyphs[i - 1], *_glyphs[i]) : 0);
        // Spaces may hang over the edge, since PushLine trims them. Requiring i > start puts at
        // least one glyph on every wrapped line, however narrow the box.
        if (!IsSpace(c) && maxWidth >= 0 && i > start && x + advance > maxWidth + kSlack) {
            size_t breakAt = lastBreak > start ? lastBreak : i;  // a word wider than the box breaks inside
            PushLine(atlas, start, breakAt);
            start = breakAt;
            lastBreak = 0;
            // Measured afresh because the glyph now first on the line no longer kerns with the one
            // before it.
            x = Measure(atlas, start, i);
            advance = _glyphs[i]->advance + (i > start ? atlas.Kerning(*_glyphs[i - 1], *_glyphs[i]) : 0);
        }
        x += advance;
        if (IsSpace(c)) lastBreak = i + 1;
    }
    PushLine(atlas, start, _codepoints.size());
}

float TextLayout::Measure(GlyphAtlas& atlas, size_t begin, size_t end) const {
    float width = 0;
    for (size_t i = begin; i < end; ++i)
        width += _glyphs[i]->advance + (i > begin ? atlas.Kerning(*_glyphs[i - 1], *_glyphs[i]) : 0);
    return width;
}

// Trimming before measuring keeps trailing spaces from shifting centered or right-aligned lines.
void TextLayout::PushLine(GlyphAtlas& atlas, size_t begin, size_t end) {
    while (end > begin && IsSpace(_codepoints[end - 1])) --end;
    _lines.push_back({begin, end, Measure(atlas, begin, end)});
}

}  // namespace Engine
