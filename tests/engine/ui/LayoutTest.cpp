/*
 * Checks the numbers a layout produces: where anchors, pivot, position and size put an element,
 * and how a canvas's scale turns its units into screen pixels. A typical test builds a world of a
 * given screen size, adds a canvas and elements, and ticks once so that the layout runs before
 * corners are read. Overlay corners are compared directly as pixels, while corners on a camera
 * canvas are world points and are projected first. The scale tests ask the canvas directly,
 * without a tick.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/render/Camera.h"

using namespace Engine;
using namespace UiTest;

namespace {

// The element's screen rectangle (corners of an overlay canvas are screen pixels).
Rect ScreenRect(const RectTransform& rect) {
    // Corner 0 is the lower left and corner 2 the upper right, so this opposite pair is enough for
    // an upright rectangle.
    auto c = rect.WorldCorners();
    return Rect::MinMax({c[0].x, c[0].y}, {c[2].x, c[2].y});
}

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

}  // namespace

// The size adds to the span between the anchors, and the pivot is the point of the element that
// the position moves. For the bar along the top, the span is 1080 x 0 and the size {-80, 120},
// giving 1000 x 120. Its pivot, the middle of its top edge, sits at (540, 1920), so the lower left
// corner is (540 - 500, 1920 - 120) = (40, 1800).
TEST(RectTransformLayout, PlacesAChildByAnchorsPivotPositionAndSize) {
    struct Case {
        const char* what;
        Placement placement;
        Rect expected;  // screen pixels on a 1080 x 1920 screen at scale 1
    };
    const Case cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {440, 910, 200, 100}},
        {"top right corner, pivot in the corner, moved inwards",
         {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}},
         {960, 1840, 100, 50}},
        {"bottom left, pivot at the centre",
         {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {100, 100}},
         {50, 50, 100, 100}},
        {"stretched across the width, 40 in from each side, along the top",
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-80, 120}},
         {40, 1800, 1000, 120}},
        {"stretched both ways with a margin",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}},
         {50, 100, 980, 1720}},
        {"stretched over the lower half, pivot off centre",
         {{0, 0}, {1, 0.5f}, {0, 0}, {10, 0}, {0, 0}},
         {10, 0, 1080, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiWorld ui;
        Canvas& canvas = ui.MakeCanvas();
        RectTransform& rect = ui.MakeElement(canvas, "e", c.placement);
        ui.world.Tick();
        ExpectRect(ScreenRect(rect), c.expected);
        // The layout must not alter the anchored position it was given, stretched or not.
        EXPECT_NEAR(rect.AnchoredPosition().x, c.placement.position.x, 1e-3f);
        EXPECT_NEAR(rect.AnchoredPosition().y, c.placement.position.y, 1e-3f);
    }
}

TEST(RectTransformLayout, NestedElementsFollowTheirParentWhenTheScreenTurns) {
    UiWorld ui(1080, 1920);
    Canvas& canvas = ui.MakeCanvas();
    // Keeps lengths in pixels when the screen turns. Fitted to the reference width, the canvas
    // would scale by 1920 / 1080 and the bar would no longer be 200 pixels high.
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    // A bar along the top of the screen with a button pinned to its right end.
    RectTransform& bar = ui.MakeElement(canvas, "bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}});
    RectTransform& pin = ui.MakeElement(bar, "pin", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {80, 80}});
    ui.world.Tick();
    // The bar covers y from 1720 to 1920, so its right end is centred on (1080, 1820). The pin's
    // pivot is 10 further in, at (1070, 1820), and its 80 x 80 extend left of that and 40 to
    // either side.
    ExpectRect(ScreenRect(pin), {990, 1780, 80, 80});
    ui.Resize(1920, 1080);
    ui.world.Tick();
    ExpectRect(ScreenRect(bar), {0, 880, 1920, 200});
    ExpectRect(ScreenRect(pin), {1830, 940, 80, 80});
    EXPECT_NEAR(pin.AnchoredPosition().x, -10, 1e-3f);
}

TEST(RectTransformLayout, MovingTheLocalPositionMovesTheAnchoredPosition) {
    UiWorld ui;
    Canvas& canvas = ui.MakeCanvas();
    RectTransform& rect = ui.MakeElement(canvas, "label", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-100, 100}, {50, 50}});
    ui.world.Tick();
    // Taken after the tick, since the layout is what gives the element its resting place.
    Vector3 rest = rect.transform().LocalPosition();
    rect.transform().SetLocalPosition(rest + Vector3(0, -4, 0));  // a press effect shifting a label
    EXPECT_NEAR(rect.AnchoredPosition().y, 96, 1e-3f);
    ui.world.Tick();  // the layout pass keeps what the script did
    EXPECT_NEAR(rect.transform().LocalPosition().y, rest.y - 4, 1e-3f);
    // No tick follows, so setting the anchored position has to write the local position at once.
    rect.SetAnchoredPosition({-100, 100});
    EXPECT_EQ(rect.transform().LocalPosition(), rest);
}

TEST(RectTransformLayout, AnElementFitsTheSafeArea) {
    UiWorld ui(1080, 1920);
    ui.ui.SetSafeArea({0, 60, 1080, 1780});  // a notch at the top, a bar at the bottom
    Canvas& canvas = ui.MakeCanvas();
    RectTransform& safe = ui.MakeElement(canvas, "safe", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    safe.fitSafeArea = true;
    RectTransform& top = ui.MakeElement(safe, "top", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {100, 100}});
    ui.world.Tick();
    ExpectRect(ScreenRect(safe), {0, 60, 1080, 1780});
    // The safe area ends at 60 + 1780 = 1840, and the child hangs 100 down from there, to 1740.
    // With the area cleared it hangs from the screen's top instead, 1920 - 100 = 1820.
    ExpectRect(ScreenRect(top), {490, 1740, 100, 100});
    ui.ui.ClearSafeArea();
    ui.world.Tick();
    ExpectRect(ScreenRect(top), {490, 1820, 100, 100});
}

// The match blends the two fits by their powers, not by their plain average. For 1920 x 1080 the
// fits are 1.7778 and 0.5625; at 0.5 the scale is the square root of their product, which is 1,
// where an average would give 1.17.
TEST(CanvasScale, FitsTheReferenceResolutionByWidthHeightOrAMix) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 0, 1},       {540, 960, 0, 0.5f},      {540, 960, 1, 0.5f},
        {1920, 1080, 0, 1.7778f}, {1920, 1080, 1, 0.5625f}, {1920, 1080, 0.5f, 1},
        {1080, 2400, 0, 1},       {1080, 2400, 1, 1.25f},   {720, 1280, 0.25f, 0.6667f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        UiWorld ui(c.width, c.height);
        Canvas& canvas = ui.MakeCanvas();
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-3f);
        // Size times scale must give back the screen whatever the match, so the canvas covers the
        // whole window.
        EXPECT_NEAR(canvas.Size().x * canvas.ScaleFactor(), c.width, 1e-2f);
        EXPECT_NEAR(canvas.Size().y * canvas.ScaleFactor(), c.height, 1e-2f);
    }
    UiWorld ui(1080, 1920);
    Canvas& fixed = ui.MakeCanvas();
    fixed.scaleMode = CanvasScaleMode::ConstantPixelSize;
    fixed.scaleFactor = 2;
    EXPECT_EQ(fixed.Size(), Vector2(540, 960));
}

// For 768 x 1024 the fits are 0.7111 by width and 0.5333 by height. The smaller one gives a canvas
// of 1440 x 1920 units, so the reference fits with room left over at the sides.
TEST(CanvasScale, ExpandFitsTheWholeReferenceOnEveryShape) {
    // The smaller fit wins: portrait phones keep the width fit, wide screens fit the height.
    struct Case {
        int width, height;
        float scale;
        Vector2 size;
    };
    const Case cases[] = {
        {1080, 1920, 1, {1080, 1920}},      {540, 960, 0.5f, {1080, 1920}},  {1080, 2400, 1, {1080, 2400}},
        {768, 1024, 0.5333f, {1440, 1920}}, {1024, 768, 0.4f, {2560, 1920}}, {1920, 1080, 0.5625f, {3413.3f, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        UiWorld ui(c.width, c.height);
        Canvas& canvas = ui.MakeCanvas();
        canvas.screenMatchMode = CanvasScreenMatchMode::Expand;
        canvas.matchWidthOrHeight = 0.7f;  // not read in this mode
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-3f);
        EXPECT_NEAR(canvas.Size().x, c.size.x, 0.5f);
        EXPECT_NEAR(canvas.Size().y, c.size.y, 0.5f);
    }
}

TEST(CanvasScale, AScaledCanvasDrawsReferenceUnitsAtScreenPixels) {
    UiWorld ui(540, 960);  // half the reference: every unit is half a pixel
    Canvas& canvas = ui.MakeCanvas();
    RectTransform& rect = ui.MakeElement(canvas, "e", {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100}});
    ui.world.Tick();
    // In units the element runs from (840, 1780) to (1040, 1880), and half of that is the expected
    // rectangle.
    ExpectRect(ScreenRect(rect), {420, 890, 100, 50});
}

TEST(CanvasScale, ACameraCanvasCoversItsCameraView) {
    UiWorld ui(1080, 1920);
    GameObject& eye = ui.world.CreateObject("eye");
    // The camera is moved and turned so that a canvas laid out without regard to its pose would
    // miss the expected pixels.
    eye.transform().SetPosition({1, 2, 3});
    eye.transform().SetEulerAngles({0, 30, 0});
    Camera& camera = eye.AddComponent<Camera>();
    Canvas& canvas = ui.MakeCanvas();
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = camera;
    canvas.planeDistance = 10;
    RectTransform& rect = ui.MakeElement(canvas, "e", {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100}});
    ui.world.Tick();
    auto corners = rect.WorldCorners();
    Vector2 lowerLeft = canvas.WorldToScreen(corners[0]), upperRight = canvas.WorldToScreen(corners[2]);
    // The same pixels as an overlay would give at scale 1: the upper right corner is 40 in from
    // (1080, 1920), and the size is 200 x 100.
    EXPECT_NEAR(lowerLeft.x, 840, 0.05f);
    EXPECT_NEAR(lowerLeft.y, 1780, 0.05f);
    EXPECT_NEAR(upperRight.x, 1040, 0.05f);
    EXPECT_NEAR(upperRight.y, 1880, 0.05f);
    // The depth seen from the camera is the canvas's plane distance.
    EXPECT_NEAR(camera.WorldToScreenPoint(corners[0]).z, 10, 1e-3f);
    // Without its camera it falls back to an overlay.
    camera.SetEnabled(false);
    ui.world.Tick();
    EXPECT_EQ(canvas.DrawingCamera(), nullptr);
    // The corners are screen pixels again, so no projection is needed here.
    Vector3 overlayCorner = rect.WorldCorners()[0];
    EXPECT_NEAR(overlayCorner.x, 840, 1e-3f);
}

TEST(RectTransformLayout, AScreenPointFindsItsPlaceInAnElement) {
    UiWorld ui(540, 960);  // half scale: a screen pixel is two canvas units
    Canvas& overlay = ui.MakeCanvas();
    RectTransform& rect = ui.MakeElement(overlay, "e");
    ui.world.Tick();
    Vector2 local;
    // The point is (50, -10) pixels from the screen's centre at (270, 480), which at half scale is
    // (100, -20) units from the middle of the element.
    ASSERT_TRUE(rect.ScreenPointToLocalPoint({320, 470}, nullptr, local));
    EXPECT_NEAR(local.x, 100, 1e-3f);
    EXPECT_NEAR(local.y, -20, 1e-3f);

    GameObject& eye = ui.world.CreateObject("eye");
    eye.transform().SetEulerAngles({0, -20, 0});
    Camera& camera = eye.AddComponent<Camera>();
    Canvas& seen = ui.MakeCanvas("camera canvas");
    seen.renderMode = RenderMode::ScreenSpaceCamera;
    seen.worldCamera = camera;
    seen.planeDistance = 5;
    RectTransform& inWorld = ui.MakeElement(seen, "e");
    ui.world.Tick();
    // The same screen point must give the same local point through a turned camera, because the
    // answer is in the element's own units and not in world units.
    ASSERT_TRUE(inWorld.ScreenPointToLocalPoint({320, 470}, &camera, local));
    EXPECT_NEAR(local.x, 100, 1e-2f);
    EXPECT_NEAR(local.y, -20, 1e-2f);
    // From -20 to 160 degrees is a half turn. No tick follows, so the canvas is not placed in
    // front of the camera again and the call has to report failure.
    camera.transform().SetEulerAngles({0, 160, 0});  // turned away: the canvas plane is behind
    EXPECT_FALSE(inWorld.ScreenPointToLocalPoint({320, 470}, &camera, local));
}
