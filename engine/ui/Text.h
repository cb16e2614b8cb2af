#pragma once
// A text label, on a canvas or in the 3D world. Below a canvas it fills its RectTransform's
// rectangle, with fontSize in canvas units; elsewhere (the digits of a score board) it is laid out
// in its object's local units around the RectTransform's rectangle, or around the object's origin
// without one (then nothing wraps or truncates). Without a font nothing is drawn.
//
// Canvas text draws from the font's atlas for its size in screen pixels (fontSize times the
// canvas's scale factor; an element scaled by a tween stretches those glyphs rather than drawing
// new ones), world text from the atlas of kWorldPixelSize. The layout is kept until the text or a
// setting changes, so an unchanged label costs a comparison per frame.
#include <string>

#include "engine/core/Asset.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/TextLayout.h"

namespace Engine {

class Canvas;
struct LaidOutGraphic;

class Text final : public Script<Text, Graphic> {
public:
    static constexpr int kWorldPixelSize = 64;
    // Screen text is drawn from the atlas of its size on the screen, within these bounds.
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;

    std::string text;
    AssetRef<Font> font;
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;

    void SetText(const std::string& value) { text = value; }

    // The settings the label is laid out with: its box (its RectTransform's rectangle, or the
    // one given), size, alignment and overflow.
    TextSettings Settings() const;
    TextSettings SettingsIn(const Rect& box) const;
    // The glyphs drawn from the atlas of `pixelSize`; empty without a font. Throws when the font's
    // file cannot be read.
    const TextLayout& Layout(int pixelSize) { return Layout(pixelSize, Settings()); }
    const TextLayout& Layout(int pixelSize, const TextSettings& settings);
    // The atlas of the last Layout; nullptr before one or without a font.
    GlyphAtlas* Atlas() const { return _atlas; }
    // The atlas size of this text on a canvas of `canvasScale` screen pixels per unit.
    int PixelSizeOn(float canvasScale) const;
    // Where this text's glyphs are drawn on the screen, laid out as `entry` of `canvas` (its entry in
    // canvas.Graphics()): the rectangle around them in screen pixels, from the bottom left; zero
    // size without glyphs. For checks of a layout on many screens: it lays the text out as a frame does.
    Rect DrawnBounds(const Canvas& canvas, const LaidOutGraphic& entry);

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v.Field("text", text);
        v.Field("font", font, FieldFlag::Required);
        v.Field("fontSize", fontSize);
        v.Field("alignment", alignment);
        v.Field("horizontalOverflow", horizontalOverflow);
        v.Field("verticalOverflow", verticalOverflow);
        v.Field("lineSpacing", lineSpacing);
        v.Handler("SetText", &Text::SetText);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // What the kept layout was built from; a copy starts with none.
    struct Built {
        std::string text;
        TextSettings settings;
        GlyphAtlas* atlas = nullptr;
        bool valid = false;
        Built() = default;
        Built(const Built&) {}
        Built& operator=(const Built&) {
            valid = false;
            return *this;
        }
    };
    static bool Same(const TextSettings& a, const TextSettings& b);

    TextLayout _layout;
    GlyphAtlas* _atlas = nullptr;
    Built _built;
};

}  // namespace Engine
