// The fades drawn for real (OpenGL ES 3 on SDL's offscreen driver): the camera fade's finished
// image really goes to the mask colour, plain and shaped by a mask texture, and the level cover's
// material (named in scene data) closes in from the corners as "_Progress" rises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GLDevice.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/FadeCamera.h"
#include "game/ui/FadeManagerBehaviour.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

float Distance(const Color& a, const Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace

class FadesOffscreen : public ::testing::Test {
protected:
    static constexpr int kSize = 96;
    static constexpr Color kSky{0.2f, 0.6f, 0.9f, 1};
    static constexpr Color kBox{1, 0.5f, 0, 1};
    static constexpr Color kMask{0.05f, 0.1f, 0.15f, 1};
    static inline std::unique_ptr<Window> window;

    static void SetUpTestSuite() {
        window = std::make_unique<Window>(WindowOptions{"test", kSize, kSize, true, false});
    }
    static void TearDownTestSuite() { window.reset(); }

    std::unique_ptr<GLDevice> device;  // outlives the world, whose render system draws with it
    World world{TestSupport::QuietWorld({.frameTime = 0.125, .seed = 7})};
    ShaderRegistry* shaders = nullptr;
    ConstFloat duration;
    GameObject* eye = nullptr;

    void SetUp() override {
        device = std::make_unique<GLDevice>(world.log());
        world.AddSystem<Screen>(window->DrawableWidth(), window->DrawableHeight());
        shaders = &world.AddSystem<ShaderRegistry>();
        world.AddSystem<AnimationSystem>();
        world.AddSystem<RenderSystem>(*device, *shaders);
        world.AddSystem<Tweens>();
        eye = &world.CreateObject("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<Camera>().backgroundColor = kSky;
        // An unlit box on the left half, so the image is not one colour.
        Material& unlit = world.CreateAsset<Material>("", shaders->Find("Unlit"));
        unlit.SetMainColor(kBox);
        GameObject& box = world.CreateObject("box");
        box.transform().SetPosition({-1, 0, 4});
        box.transform().SetLocalScale(Vector3(1.5f));
        box.AddComponent<MeshRenderer>(&world.CreateAsset<Mesh>("cube", Primitives::Cube()), &unlit);
        duration.value = 0.25f;
    }
    FadeCamera& AddFade(bool useTexture, Texture2D* mask = nullptr) {
        eye->SetActive(false);
        auto& fade = eye->AddComponent<FadeCamera>();
        fade.color = kMask;
        fade.fadeDuration = &duration;
        fade.useTexture = useTexture;
        fade.maskTexture = mask;
        eye->SetActive(true);
        return fade;
    }
    // A root overlay canvas of `sortingOrder` holding an image of `color`, stretched over `anchorMin`
    // to `anchorMax` of the screen (the UiSystem must be there).
    Image& OverlayImage(const char* name, int sortingOrder, Color color, Vector2 anchorMin = Vector2(0),
                        Vector2 anchorMax = Vector2(1)) {
        GameObject& canvas = world.CreateObject(std::string(name) + " canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>().sortingOrder = sortingOrder;
        GameObject& element = world.CreateObject(name);
        element.transform().SetParent(&canvas.transform());
        auto& stretch = element.AddComponent<RectTransform>();
        stretch.anchorMin = anchorMin;
        stretch.anchorMax = anchorMax;
        stretch.sizeDelta = Vector2(0);
        Image& image = element.AddComponent<Image>();
        image.color = color;
        return image;
    }
    Texture2D Frame() {
        world.Tick();
        return device->ReadPixels(device->ScreenTarget());
    }
    // The largest difference from `expected(x, y)` over a grid of pixels.
    template <class F>
    float Worst(const Texture2D& image, F expected) {
        float worst = 0;
        for (int y = 2; y < kSize; y += 9)
            for (int x = 2; x < kSize; x += 9) worst = std::max(worst, Distance(image.GetPixel(x, y), expected(x, y)));
        return worst;
    }
};

TEST_F(FadesOffscreen, ThePlainFadeGoesToTheMaskColourAndBack) {
    Texture2D plain = Frame();
    auto source = [&](int x, int y) { return plain.GetPixel(x, y); };
    ASSERT_GT(Distance(plain.GetPixel(kSize / 4, kSize / 2), kSky), 0.3f) << "the box is in view";

    FadeCamera& fade = AddFade(false);
    EXPECT_EQ(Worst(Frame(), source), 0.0f) << "fully visible: a copy";
    fade.FadeOut();  // 0.25 s at 0.125 s a frame (real time)
    Texture2D half = Frame();
    EXPECT_NEAR(fade.GetOpacity(), 0.5f, 1e-5);
    EXPECT_LT(Worst(half, [&](int x, int y) { return Mix(plain.GetPixel(x, y), kMask, 0.5f); }), 0.02f);
    Texture2D masked = Frame();
    EXPECT_LT(Worst(masked, [&](int, int) { return kMask; }), 0.01f) << "fully masked";
    fade.FadeIn();
    Frame();
    EXPECT_LT(Worst(Frame(), source), 0.01f) << "back";
}

TEST_F(FadesOffscreen, AnOpacityWithinATenThousandthOfOneIsACopyAndSnapsToOne) {
    Texture2D plain = Frame();
    FadeCamera& fade = AddFade(false);
    fade.FadeOut(2500.0f);  // one frame of 0.125 s in: 0.99995
    Texture2D nearlyOne = Frame();
    EXPECT_EQ(fade.GetOpacity(), 1.0f) << "snapped by the drawing";
    EXPECT_EQ(Worst(nearlyOne, [&](int x, int y) { return plain.GetPixel(x, y); }), 0.0f);

    world.Get<Tweens>().KillAll();
    fade.FadeOut(625.0f);  // 0.9998: drawn through the material, not snapped
    Frame();
    EXPECT_NEAR(fade.GetOpacity(), 0.9998f, 1e-6);
}

TEST_F(FadesOffscreen, TheMaskTextureCoversItsBrightTexelsFirst) {
    Texture2D plain = Frame();
    // Left half black (covered last), right half white (covered first).
    Texture2D& mask = world.CreateAsset<Texture2D>("mask", 2, 1);
    mask.filterMode = FilterMode::Point;
    mask.SetPixel(0, 0, {0, 0, 0, 1});
    mask.SetPixel(1, 0, {1, 1, 1, 1});
    FadeCamera& fade = AddFade(true, &mask);
    EXPECT_EQ(fade.GetMaterial()->shader()->name, "Hidden/FadeCameraTextureShader");

    EXPECT_LT(Worst(Frame(), [&](int x, int y) { return plain.GetPixel(x, y); }), 0.01f)
        << "at 1 the textured fade shows the image through its material";
    fade.FadeOut();
    Texture2D half = Frame();
    auto leftUncoveredRightMasked = [&](int x, int y) { return x < kSize / 2 ? plain.GetPixel(x, y) : kMask; };
    EXPECT_LT(Worst(half, leftUncoveredRightMasked), 0.01f);
    EXPECT_LT(Worst(Frame(), [&](int, int) { return kMask; }), 0.01f) << "at 0 everything is masked";
}

TEST_F(FadesOffscreen, TheLevelCoverClosesInFromTheCornersAsItsProgressRises) {
    world.AddSystem<Input>();
    world.AddSystem<UiSystem>();
    Texture2D plain = Frame();
    GameObject& canvas = world.CreateObject("Covers");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>().sortingOrder = 100;
    GameObject& holder = world.CreateObject("LevelCover");
    holder.transform().SetParent(&canvas.transform());
    holder.SetActive(false);
    GameObject& cover = world.CreateObject("Cover");
    cover.transform().SetParent(&holder.transform());
    for (GameObject* o : {&holder, &cover}) {  // both stretch over the screen
        auto& stretch = o->AddComponent<RectTransform>();
        stretch.anchorMin = Vector2(0);
        stretch.anchorMax = Vector2(1);
        stretch.sizeDelta = Vector2(0);
    }
    cover.AddComponent<Image>();
    Material& material = world.CreateAsset<Material>("mat/cover");
    material.shaderName = "Hidden/FadeCover";  // as scene data gives it: bound when first drawn
    material.SetMainColor(kMask);
    SharedBool startFaded;
    ConstFloat clock;
    clock.value = 1;
    Signal covered;
    auto& fade = holder.AddComponent<Tarvex::Managers::FadeManagerBehaviour>();
    fade.fadeMaterial = &material;
    fade.transition = AnimationCurve::Linear(0, 0, 0.5f, 1);
    fade.timeScale = &clock;
    fade.startFaded = &startFaded;
    fade.SetEnabled(false);
    holder.SetActive(true);

    fade.StartFadeIn(&covered);
    Frame();
    Texture2D half = Frame();  // 0.25 s of 0.5
    ASSERT_FLOAT_EQ(material.GetFloat("_Progress"), 0.5f);
    EXPECT_LT(Distance(half.GetPixel(1, 1), kMask), 0.01f) << "a corner is covered";
    EXPECT_LT(Distance(half.GetPixel(kSize - 2, kSize - 2), kMask), 0.01f);
    EXPECT_LT(Distance(half.GetPixel(kSize / 2, kSize / 2), plain.GetPixel(kSize / 2, kSize / 2)), 0.01f)
        << "the middle is still clear";
    Frame();
    Texture2D full = Frame();
    EXPECT_LT(Worst(full, [&](int, int) { return kMask; }), 0.01f) << "fully covered";
}

// The camera fade of "Restart level" covers the whole screen, the interface over the scene too (the
// HUD used to stay drawn over the closing iris), while the overlay fades (the launch Fade, the level
// cover) still draw over a camera fade at rest.
TEST_F(FadesOffscreen, TheCameraFadeCoversTheInterfaceAndTheOverlayFadesStillCoverItsImage) {
    world.AddSystem<Input>();
    world.AddSystem<UiSystem>();
    constexpr Color kHud{0.9f, 0.9f, 0.2f, 1};
    constexpr Color kLaunch{1, 1, 1, 1};
    OverlayImage("HUD", 10, kHud, {0, 0.75f}, {1, 1});  // a band along the top
    Texture2D& white = world.CreateAsset<Texture2D>("mask", 1, 1);
    white.SetPixel(0, 0, {1, 1, 1, 1});
    FadeCamera& fade = AddFade(true, &white);  // textured, as the game's is
    auto hud = [&](const Texture2D& image) { return image.GetPixel(kSize / 2, kSize - 4); };
    auto scene = [&](const Texture2D& image) { return image.GetPixel(kSize / 2, kSize / 4); };

    Texture2D open = Frame();
    EXPECT_LT(Distance(hud(open), kHud), 0.01f) << "at rest the interface shows";
    fade.FadeOut();
    Frame();
    Texture2D closed = Frame();
    EXPECT_LT(Distance(hud(closed), kMask), 0.01f) << "closed: the interface is covered too";
    EXPECT_LT(Distance(scene(closed), kMask), 0.01f);

    fade.FadeIn();
    Frame();
    Texture2D reopened = Frame();
    EXPECT_LT(Distance(hud(reopened), kHud), 0.01f);
    Image& launch = OverlayImage("LaunchFade", 100, kLaunch);  // the launch Fade, opaque
    Texture2D covered = Frame();
    EXPECT_LT(Distance(hud(covered), kLaunch), 0.01f) << "the overlay fade covers the interface";
    EXPECT_LT(Distance(scene(covered), kLaunch), 0.01f) << "and the scene";
    launch.SetAlpha(0);
    EXPECT_LT(Distance(scene(Frame()), scene(reopened)), 0.01f);
}
