/*
 * Lays out a label's glyphs and keeps the result until something it was built from changes. Layout
 * takes the atlas for a pixel size from the font and rebuilds only when the atlas, text or
 * settings differ from those in _built. DrawnBounds lays out the same way, then projects the glyph
 * boxes to the screen. OnEnable and OnDisable add and remove the label in the world's UiSystem, if
 * there is one.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

TextSettings Text::Settings() const {
    if (const RectTransform* rect = rectTransform()) return SettingsIn(rect->rect());
    TextSettings s = SettingsIn({});
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return s;
}

TextSettings Text::SettingsIn(const Rect& box) const {
    return {fontSize, alignment, horizontalOverflow, verticalOverflow, lineSpacing, box};
}

int Text::PixelSizeOn(float canvasScale) const {
    // With fontSize 14 a scale of 2.5 gives 35 pixels; a scale of 0.1 gives 1, which is raised to
    // kMinPixelSize.
    int pixels = static_cast<int>(std::lround(fontSize * canvasScale));
    return std::clamp(pixels, kMinPixelSize, kMaxPixelSize);
}

Rect Text::DrawnBounds(const Canvas& canvas, const LaidOutGraphic& entry) {
    const TextLayout& layout = Layout(PixelSizeOn(canvas.ScaleFactor()), SettingsIn(entry.rect));
    if (layout.Quads().empty()) return {};
    Matrix4 toScreen = canvas.WorldToScreenMatrix() * entry.localToWorld;
    Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    // Takes all four corners because under a rotation any of them can be the outermost.
    for (const GlyphQuad& quad : layout.Quads())
        for (Vector2 corner : {quad.box.Min(), quad.box.Max(), Vector2(quad.box.xMin(), quad.box.yMax()),
                               Vector2(quad.box.xMax(), quad.box.yMin())}) {
            Vector4 p = toScreen * Vector4(corner, 0, 1);
            Vector2 screen = Vector2(p) / p.w;
            low = glm::min(low, screen);
            high = glm::max(high, screen);
        }
    return Rect::MinMax(low, high);
}

const TextLayout& Text::Layout(int pixelSize, const TextSettings& settings) {
    Font* shown = font.Get();
    if (!shown) {
        _layout.Clear();
        _atlas = nullptr;
        // _layout is empty now; if _built stayed valid, setting the same font again could match it
        // and return no glyphs.
        _built.valid = false;
        return _layout;
    }
    GlyphAtlas& atlas = shown->Atlas(pixelSize);
    // A font keeps one atlas per pixel size, so comparing atlas addresses notices a change of size
    // as well as of font.
    if (_built.valid && _built.atlas == &atlas && _built.text == text && Same(_built.settings, settings))
        return _layout;
    _layout.Build(text, atlas, settings);
    _atlas = &atlas;
    _built.text = text;
    _built.settings = settings;
    _built.atlas = &atlas;
    _built.valid = true;
    return _layout;
}

void Text::OnEnable() {
    Graphic::OnEnable();
    if (UiSystem* ui = world().TryGet<UiSystem>()) ui->AddText(*this);
}

void Text::OnDisable() {
    Graphic::OnDisable();
    if (UiSystem* ui = world().TryGet<UiSystem>()) ui->RemoveText(*this);
}

bool Text::Same(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.alignment == b.alignment && a.horizontalOverflow == b.horizontalOverflow &&
           a.verticalOverflow == b.verticalOverflow && a.lineSpacing == b.lineSpacing && a.box == b.box;
}

}  // namespace Engine
