#pragma once
// Internal to engine/ui; game and app code include the component headers of engine/ui/ (Canvas.h, Image.h, Text.h, Button.h, …) instead.
// Lays text out in a box: UTF-8 decoding, kerning, line breaks at "\n" and (when wrapping) at
// spaces, or inside a word that is wider than the box; alignment of each line and of the block;
// truncation of the lines that do not fit. The result is one quad per visible glyph, in the
// box's units, with the glyph's place on its atlas page.
//
// Line height is the font's ascent, descent and line gap times lineSpacing. Build reuses its
// buffers: laying out the same text again allocates nothing.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/detail/GlyphAtlas.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, const char*> values[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};
template <>
struct EnumNames<HorizontalWrapMode> {
    static constexpr std::pair<HorizontalWrapMode, const char*> values[] = {{HorizontalWrapMode::Wrap, "Wrap"},
                                                                            {HorizontalWrapMode::Overflow, "Overflow"}};
};
template <>
struct EnumNames<VerticalWrapMode> {
    static constexpr std::pair<VerticalWrapMode, const char*> values[] = {{VerticalWrapMode::Truncate, "Truncate"},
                                                                          {VerticalWrapMode::Overflow, "Overflow"}};
};

struct TextSettings {
    float fontSize = 14;  // em size in the box's units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    Rect box;
};

struct GlyphQuad {
    Rect box;  // in the box's units
    Rect uv;
    int page = 0;
};

class TextLayout {
public:
    void Build(std::string_view utf8, GlyphAtlas& atlas, const TextSettings& settings);
    void Clear();

    const std::vector<GlyphQuad>& Quads() const { return _quads; }
    // Lines shown (after truncation).
    int LineCount() const { return static_cast<int>(_lines.size()); }
    // Width of the widest line shown and height of the block of lines, in the box's units.
    Vector2 Extent() const { return _extent; }

private:
    struct Line {
        size_t begin, end;  // glyph range, trailing spaces left out
        float width;        // atlas pixels
    };
    void Decode(std::string_view utf8, GlyphAtlas& atlas);
    void BreakLines(GlyphAtlas& atlas, float maxWidth);
    float Measure(GlyphAtlas& atlas, size_t begin, size_t end) const;
    void PushLine(GlyphAtlas& atlas, size_t begin, size_t end);

    std::vector<char32_t> _codepoints;
    std::vector<const Glyph*> _glyphs;
    std::vector<Line> _lines;
    std::vector<GlyphQuad> _quads;
    Vector2 _extent{0};
};

}  // namespace Engine
