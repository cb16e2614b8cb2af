/*
 * Checks how sprites map to their texture and how an image takes its size from the sprite it shows
 * or fits the sprite into its rectangle.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"

using namespace Engine;
using namespace UiTest;

TEST(Image, ASpriteIsAWholeTextureOrARegionOfAnAtlas) {
    Texture2D atlas(64, 32);
    Sprite whole(&atlas);
    Sprite region(&atlas, {16, 0, 32, 32});
    EXPECT_EQ(whole.Size(), Vector2(64, 32));
    EXPECT_EQ(whole.UvRect(), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(region.Size(), Vector2(32, 32));
    // In fractions of the 64 x 32 texture: 16 / 64 = 0.25 for x, 32 / 64 = 0.5 for the width and
    // 32 / 32 = 1 for the height.
    EXPECT_EQ(region.UvRect(), (Rect{0.25f, 0, 0.5f, 1}));
}

TEST(Image, SetNativeSizeGivesTheSpritesPixelSizeWhateverTheAnchors) {
    UiWorld ui;
    Canvas& canvas = ui.MakeCanvas();
    Texture2D texture(64, 32);
    Sprite sprite(&texture);
    Image& pinned = ui.MakeImage(canvas, "pinned");
    // Anchored across the canvas's width, so its size is not simply its sizeDelta, unlike the
    // pinned one.
    Image& stretched = ui.MakeImage(canvas, "stretched", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50}});
    for (Image* image : {&pinned, &stretched}) {
        image->sprite = &sprite;
        image->SetNativeSize();
        EXPECT_EQ(image->rectTransform()->Size(), Vector2(64, 32));
    }
    Sprite other(&texture, {0, 0, 10, 20});
    pinned.overrideSprite = &other;  // the size of what is shown
    pinned.SetNativeSize();
    EXPECT_EQ(pinned.rectTransform()->Size(), Vector2(10, 20));
}

TEST(Image, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    UiWorld ui;
    Canvas& canvas = ui.MakeCanvas();
    Texture2D texture(64, 32);
    Sprite sprite(&texture);
    Image& image = ui.MakeImage(canvas, "i", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
    image.sprite = &sprite;
    EXPECT_EQ(image.DrawRect(), (Rect{-100, -100, 200, 200}));
    image.preserveAspect = true;
    // The width limits: 200 / 64 = 3.125, so the height is 32 * 3.125 = 100, centred from -50 to
    // 50.
    EXPECT_EQ(image.DrawRect(), (Rect{-100, -50, 200, 100}));
}
