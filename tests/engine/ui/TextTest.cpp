/*
 * Checks text layout and the glyph atlas against a real font rather than stored pictures. The
 * layout tests go through one fixture: a helper builds the text into a shared layout, and the
 * tests then read its line count and the boxes of its quads. The atlas tests fetch glyphs, flush
 * them to the page texture and read pixels back where the glyphs' texture coordinates point. The
 * last test covers a font file that cannot be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/ui/Font.h"
#include "engine/ui/detail/GlyphAtlas.h"
#include "engine/ui/detail/TextLayout.h"

using namespace Engine;

namespace {

struct TextFixture : ::testing::Test {
    // GoogleTest makes a new fixture for each test, so the font's atlases start empty and the
    // first glyph can be expected on page 0.
    Font font{std::string(DD_SOURCE_DIR) + "/content/fonts/DejaVuSans.ttf"};
    TextLayout layout;

    // Lays out at an atlas of 32 pixels with a font size of 40 units, so units and pixels differ.
    const TextLayout& Lay(std::string_view text, Rect box, TextAnchor alignment = TextAnchor::UpperLeft,
                          HorizontalWrapMode h = HorizontalWrapMode::Wrap,
                          VerticalWrapMode v = VerticalWrapMode::Truncate) {
        // Every call rebuilds the same layout, so results of an earlier call must be read before
        // the next one.
        layout.Build(text, font.Atlas(32), {40, alignment, h, v, 1, box});
        return layout;
    }
    float LineHeight() {
        const Font::VerticalMetrics& m = font.Atlas(32).Metrics();
        // The descent is subtracted because it is negative below the baseline. The metrics are in
        // atlas pixels, and 40 / 32 turns them into layout units: 32 pixels become 40 units.
        return (m.ascent - m.descent + m.lineGap) * 40 / 32;
    }
    // The box around every glyph drawn.
    Rect Ink() const {
        // The extremes start inverted so that the first quad replaces both. With no quads the
        // result stays inverted, so call this only after laying out text that draws something.
        Vector2 min(1e9f), max(-1e9f);
        for (const GlyphQuad& q : layout.Quads()) {
            min = glm::min(min, q.box.Min());
            max = glm::max(max, q.box.Max());
        }
        return Rect::MinMax(min, max);
    }
};

}  // namespace

TEST_F(TextFixture, WrapsAtSpacesAndBreaksAWordWiderThanTheBox) {
    Rect box{0, 0, 300, 1000};
    Lay("one two three four five", box);
    EXPECT_GT(layout.LineCount(), 1);
    EXPECT_LE(Ink().xMax(), box.xMax() + 1);
    EXPECT_EQ(layout.Quads().size(), 19u) << "spaces draw nothing";

    Lay("one two three four five", box, TextAnchor::UpperLeft, HorizontalWrapMode::Overflow);
    EXPECT_EQ(layout.LineCount(), 1);
    EXPECT_GT(Ink().xMax(), box.xMax());

    Lay("abcdefghijklmnopqrstuvwxyz", {0, 0, 200, 1000});
    EXPECT_GT(layout.LineCount(), 2);
    EXPECT_LE(Ink().xMax(), 201);
    EXPECT_EQ(layout.Quads().size(), 26u) << "no letter is lost at a break";
}

TEST_F(TextFixture, NewLinesStartLinesOneLineHeightApart) {
    Lay("H\nH\n\nH", {0, 0, 500, 1000});
    // Stops the test here on a wrong count, as the lines below index three quads. The empty third
    // line counts as a line but has no quad, which puts the last two quads two line heights apart.
    ASSERT_EQ(layout.Quads().size(), 3u);
    EXPECT_EQ(layout.LineCount(), 4);
    EXPECT_NEAR(layout.Quads()[0].box.y - layout.Quads()[1].box.y, LineHeight(), 1e-3f);
    EXPECT_NEAR(layout.Quads()[1].box.y - layout.Quads()[2].box.y, 2 * LineHeight(), 1e-3f);
}

TEST_F(TextFixture, AlignsEachLineAndTheBlockInTheBox) {
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/upper, 1 centre, 2 right/lower
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0},
                          {TextAnchor::MiddleRight, 2, 1}, {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerRight, 2, 2}};
    Rect box{100, 200, 600, 400};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        Lay("HHH", box, c.anchor);
        Rect ink = Ink();
        const float slack = 6;  // side bearings and the room above and below capitals
        float x = c.column == 0   ? ink.xMin() - box.xMin()
                  : c.column == 1 ? ink.Center().x - box.Center().x
                                  : box.xMax() - ink.xMax();
        // The target and tolerance together form a range: 0 to 6 units inside the box for an edge,
        // -3 to 3 around the centre. The vertical check works alike, with 0 to 15 and -7.5 to 7.5.
        EXPECT_NEAR(x, c.column == 1 ? 0 : slack / 2, slack / 2);
        float gap = c.row == 0   ? box.yMax() - ink.yMax()
                    : c.row == 1 ? ink.Center().y - box.Center().y
                                 : ink.yMin() - box.yMin();
        EXPECT_NEAR(gap, c.row == 1 ? 0 : 7.5f, 7.5f);  // capitals sit below the ascent, above the descent
        EXPECT_TRUE(box.Contains(ink.Min()) && box.Contains(ink.Max()));
    }
}

TEST_F(TextFixture, TruncatesTheLinesThatDoNotFit) {
    // The box is exactly two line heights tall, so a line that ends right at the lower edge must
    // still count as fitting.
    float twoLines = LineHeight() * 2;
    Lay("a\nb\nc\nd", {0, 0, 500, twoLines});
    EXPECT_EQ(layout.LineCount(), 2);
    Lay("a\nb\nc\nd", {0, 0, 500, twoLines}, TextAnchor::UpperLeft, HorizontalWrapMode::Wrap,
        VerticalWrapMode::Overflow);
    EXPECT_EQ(layout.LineCount(), 4);
    Lay("a", {0, 0, 500, 5});
    EXPECT_EQ(layout.LineCount(), 0) << "not even one line fits";
}

TEST_F(TextFixture, DecodesUtf8AndShowsMalformedBytesAsReplacementGlyphs) {
    Lay("\xC3\xA9t\xC3\xA9", {0, 0, 500, 500});  // "été"
    EXPECT_EQ(layout.Quads().size(), 3u);
    // The literal is split because a hex escape takes every hex digit after it, and the b would
    // join \xFF. FF is never valid in UTF-8, and E2 82 is a three-byte sequence cut short, so the
    // quads are a, replacement, b, replacement.
    Lay("a\xFF"
        "b\xE2\x82",
        {0, 0, 500, 500});
    EXPECT_EQ(layout.Quads().size(), 4u) << "two malformed sequences, each one replacement glyph";
}

TEST_F(TextFixture, TheAtlasHoldsEachGlyphsCoverageWhereItsQuadSamples) {
    GlyphAtlas& atlas = font.Atlas(48);
    // The reference is used after further calls to Get, so adding glyphs must not move those
    // already held.
    const Glyph& h = atlas.Get(U'H');
    EXPECT_EQ(&atlas.Get(U'H'), &h) << "drawn once";
    EXPECT_EQ(atlas.Get(U' ').page, -1);
    ASSERT_EQ(h.page, 0);
    Texture2D& page = atlas.Page(0);
    uint64_t before = page.Version();
    atlas.Flush();
    EXPECT_GT(page.Version(), before);
    before = page.Version();
    atlas.Flush();
    EXPECT_EQ(page.Version(), before) << "nothing new, nothing uploaded";

    // An H's left stem is solid: the middle of the left tenth of its box, half way up.
    int x = static_cast<int>((h.uv.x + h.uv.width * 0.1f) * page.Width());
    int y = static_cast<int>((h.uv.y + h.uv.height * 0.5f) * page.Height());
    EXPECT_GT(page.GetPixel(x, y).r, 0.9f);
    // Its middle, above the crossbar, is empty.
    int cx = static_cast<int>((h.uv.x + h.uv.width * 0.5f) * page.Width());
    // Half way up would hit the crossbar in this column; 0.85 lies above it because v grows
    // upwards in the glyph.
    int cy = static_cast<int>((h.uv.y + h.uv.height * 0.85f) * page.Height());
    EXPECT_LT(page.GetPixel(cx, cy).r, 0.1f);
    // And outside the glyph's box the page is clear.
    EXPECT_EQ(page.GetPixel(static_cast<int>(h.uv.xMax() * page.Width()) + 1, y).r, 0);
}

// The page keeps one copy of its pixels between flushes: glyphs drawn after a flush join the
// ones before it, which stay where their quads sample.
TEST_F(TextFixture, GlyphsDrawnAfterAFlushKeepTheEarlierOnesOnThePage) {
    GlyphAtlas& atlas = font.Atlas(48);
    // Where each letter is solid, as a fraction of its box across, half way up.
    struct Letter {
        char32_t c;
        float across;
    } letters[] = {{U'H', 0.1f}, {U'I', 0.5f}, {U'L', 0.1f}};
    // The comma operator draws the H first and then yields 0, so the page is asked for once it has
    // a glyph.
    Texture2D& page = atlas.Page((atlas.Get(U'H'), 0));
    auto solid = [&](const Letter& l) {
        const Glyph& g = atlas.Get(l.c);
        return page
            .GetPixel(static_cast<int>((g.uv.x + g.uv.width * l.across) * page.Width()),
                      static_cast<int>((g.uv.y + g.uv.height * 0.5f) * page.Height()))
            .r;
    };
    atlas.Flush();
    for (int added = 1; added < 3; ++added) {
        atlas.Get(letters[added].c);
        uint64_t before = page.Version();
        atlas.Flush();
        EXPECT_GT(page.Version(), before);
        for (int i = 0; i <= added; ++i) {
            // The sampling reads page 0 only, so a letter on another page would be looked up in
            // the wrong texture.
            ASSERT_EQ(atlas.Get(letters[i].c).page, 0);
            EXPECT_GT(solid(letters[i]), 0.9f) << i << " after " << added;
        }
    }
}

TEST_F(TextFixture, AnUnreadableFontNamesItsFile) {
    // Constructed outside the expectation: a missing file must show up when an atlas is requested,
    // not here.
    Font missing("/no/such/font.ttf");
    EXPECT_THROW(
        {
            try {
                missing.Atlas(20);
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("/no/such/font.ttf"), std::string::npos);
                // Passed on so that the outer expectation sees the exception after its message was
                // checked.
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(missing.Atlas(20), std::runtime_error) << "and keeps failing";
}
