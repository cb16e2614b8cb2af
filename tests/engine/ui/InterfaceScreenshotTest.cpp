// Draws an interface offscreen (SDL's offscreen driver, Mesa) and checks pixels where the layout
// puts things, at a portrait and a landscape window size.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "UiTestWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/GLDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Window.h"

using namespace Engine;
using namespace UiTest;

namespace {

const Color kSky{0.1f, 0.2f, 0.3f, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kYellow{1, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kWhite{1, 1, 1, 1};

bool Near(const Color& a, const Color& b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult PixelIs(const Texture2D& image, Vector2 at, const Color& expected) {
    Color c = image.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    if (Near(c, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << at.x << ", " << at.y << ") is (" << c.r << ", " << c.g << ", "
                                         << c.b << "), expected (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ")";
}

// The element's rectangle on an overlay canvas: screen pixels.
Rect OnScreen(const RectTransform& rect) {
    auto c = rect.WorldCorners();
    return Rect::MinMax({c[0].x, c[0].y}, {c[2].x, c[2].y});
}

// A window, its GL device and renderer, and a world with the interface and a camera.
class Offscreen {
public:
    Offscreen(int width, int height)
        : window(WindowOptions{"ui test", width, height, true, false}),
          ui(width, height),
          device(ui.world.log()),
          shaders(ui.world.AddSystem<ShaderRegistry>()) {
        ui.world.AddSystem<RenderSystem>(device, shaders);
        GameObject& eye = ui.world.CreateObject("camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
        camera->backgroundColor = kSky;
    }
    Texture2D Draw() {
        ui.world.Tick();
        return device.ReadPixels(device.ScreenTarget());
    }

    Window window;  // first in, last out: the context outlives the device
    UiWorld ui;
    GLDevice device;
    ShaderRegistry& shaders;
    Camera* camera = nullptr;
};

struct WindowSize {
    int width, height;
};

class InterfaceScreenshot : public ::testing::TestWithParam<WindowSize> {};

}  // namespace

TEST_P(InterfaceScreenshot, DrawsImagesAButtonAndTextWhereTheLayoutSays) {
    WindowSize size = GetParam();
    Offscreen view(size.width, size.height);
    UiWorld& ui = view.ui;
    Canvas& canvas = ui.MakeCanvas();

    // A red bar across the top; a button in the bottom middle with a green sprite and a label; in
    // the bottom left, the yellow half of a two-colour atlas.
    Image& bar = ui.MakeImage(canvas, "bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}});
    bar.color = kRed;
    Texture2D green(4, 4, TextureFormat::RGBA8, kGreen);
    Sprite greenSprite(&green);
    Button& button = ui.MakeButton(canvas, "button", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {500, 200}});
    button.GetComponent<Image>()->sprite = &greenSprite;
    Font font(std::string(DD_SOURCE_DIR) + "/content/fonts/DejaVuSans-Bold.ttf");
    Text& label = ui.MakeElement(button, "label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                      .gameObject()
                      .AddComponent<Text>();
    label.font = &font;
    label.text = "II";
    label.fontSize = 150;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = kWhite;
    Texture2D atlas(2, 1);
    atlas.SetPixel(0, 0, kBlue);
    atlas.SetPixel(1, 0, kYellow);
    atlas.filterMode = FilterMode::Point;
    Sprite yellowHalf(&atlas, {1, 0, 1, 1});
    Image& swatch = ui.MakeImage(canvas, "swatch", {{0, 0}, {0, 0}, {0, 0}, {40, 40}, {160, 160}});
    swatch.sprite = &yellowHalf;

    Texture2D image = view.Draw();
    ASSERT_EQ(image.Width(), size.width);
    ASSERT_EQ(image.Height(), size.height);
    float s = canvas.ScaleFactor();
    Rect barRect = OnScreen(bar.GetComponent<RectTransform>()[0]);
    Rect buttonRect = OnScreen(*button.GetComponent<RectTransform>());
    Rect swatchRect = OnScreen(*swatch.rectTransform());
    // The layout itself, in pixels: the reference units scaled to this window.
    EXPECT_NEAR(barRect.height, 120 * s, 0.01f);
    EXPECT_NEAR(barRect.yMax(), size.height, 0.01f);
    EXPECT_NEAR(buttonRect.Center().x, size.width / 2.0f, 0.01f);
    EXPECT_NEAR(buttonRect.yMin(), 100 * s, 0.01f);
    EXPECT_NEAR(swatchRect.xMin(), 40 * s, 0.01f);

    EXPECT_TRUE(PixelIs(image, barRect.Center(), kRed));
    EXPECT_TRUE(PixelIs(image, {barRect.xMin() + 2, barRect.yMin() + 2}, kRed));
    EXPECT_TRUE(PixelIs(image, {barRect.Center().x, barRect.yMin() - 3}, kSky));
    EXPECT_TRUE(PixelIs(image, {buttonRect.xMin() + 4, buttonRect.Center().y}, kGreen));
    EXPECT_TRUE(PixelIs(image, {buttonRect.xMax() - 4, buttonRect.yMax() - 4}, kGreen));
    EXPECT_TRUE(PixelIs(image, {buttonRect.xMin() - 3, buttonRect.Center().y}, kSky));
    EXPECT_TRUE(PixelIs(image, swatchRect.Center(), kYellow)) << "only the sprite's region of the atlas";
    EXPECT_TRUE(PixelIs(image, {swatchRect.xMin() + 2, swatchRect.yMin() + 2}, kYellow));
    EXPECT_TRUE(PixelIs(image, {swatchRect.xMax() + 3, swatchRect.Center().y}, kSky));

    // The label: white strokes inside the button, around its centre, and nowhere else.
    int whiteInside = 0, whiteElsewhere = 0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            if (!Near(image.GetPixel(x, y), kWhite, 0.1f)) continue;
            bool nearCentre = std::abs(x - buttonRect.Center().x) < buttonRect.width / 2 &&
                              std::abs(y - buttonRect.Center().y) < buttonRect.height / 2;
            (nearCentre ? whiteInside : whiteElsewhere)++;
        }
    EXPECT_GT(whiteInside, static_cast<int>(200 * s * s));
    EXPECT_EQ(whiteElsewhere, 0);
    // The two strokes of "II" leave a gap of the button's green between them at the centre.
    EXPECT_TRUE(PixelIs(image, buttonRect.Center(), kGreen));
}

INSTANTIATE_TEST_SUITE_P(PortraitAndLandscape, InterfaceScreenshot,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{960, 540}), [](const auto& info) {
                             return info.param.width < info.param.height ? "Portrait" : "Landscape";
                         });

TEST(WorldText, ABoardDigitIsDrawnInTheSceneInFrontOfTheCamera) {
    Offscreen view(320, 320);
    Font font(std::string(DD_SOURCE_DIR) + "/content/fonts/DejaVuSans-Bold.ttf");
    GameObject& digit = view.ui.world.CreateObject("Number_1");
    digit.transform().SetPosition({0, 0, 10});
    Text& text = digit.AddComponent<Text>();
    text.font = &font;
    text.text = "8";
    text.fontSize = 4;  // metres: a tall digit at 10 m
    text.alignment = TextAnchor::MiddleCenter;
    text.color = kYellow;
    Texture2D image = view.Draw();
    int yellow = 0, left = 0, right = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 320; ++x)
            if (Near(image.GetPixel(x, y), kYellow, 0.1f)) {
                ++yellow;
                (x < 160 ? left : right)++;
            }
    EXPECT_GT(yellow, 1000);
    EXPECT_NEAR(left, right, yellow / 5) << "centred on the screen";
    digit.transform().SetPosition({0, 0, -10});  // behind the camera: not drawn
    EXPECT_TRUE(PixelIs(view.Draw(), {160, 160}, kSky));
}
