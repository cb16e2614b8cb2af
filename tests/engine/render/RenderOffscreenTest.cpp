// Real drawing through OpenGL ES 3 on SDL's offscreen driver (Mesa llvmpipe, no display): small
// scenes rendered and read back, checked where the camera puts each object.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/GLDevice.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessEffect.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/TextureFile.h"
#include "engine/render/Window.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Renders into an offscreen window and judges the engine by the pixels that come back. The fixture
// makes a fresh device and world for each test around a window kept for the whole suite. Tests
// fill the world through MakeMaterial and Add, Frame ticks it and reads the screen back, and At
// finds the pixel on which the camera puts a world point. Some tests also read the draw counters,
// the log or a texture's HoldsPixels, and one drives a window's event pump without a scene. A
// change to the scene shows only in an image taken by a later Frame.
const char* kInvert = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() { o_Color = vec4(1.0 - texture(_MainTex, v_UV).rgb, 1.0); }
)";

// Draws the camera's image through `material`, or copies it when there is none.
class TestEffect : public Script<TestEffect, PostProcessEffect> {
public:
    // Not owned, and looked at again in each OnRenderImage, so a test can swap it between two
    // frames to change what the effect does.
    Material* material = nullptr;
    void OnRenderImage(const RenderTexture& source, RenderTexture& destination, Blitter& blitter) override {
        // Both branches fill the destination, so an effect without a material still hands an image
        // on to whatever follows it.
        material ? blitter.Blit(source, destination, *material) : blitter.Blit(source, destination);
    }
};

// The largest difference over red, green and blue, with alpha left out. For (1, 0.5, 0) and (0.9,
// 0.5, 0.3) it is 0.3, so one wrong channel fails a comparison however well the other two match.
float Distance(const Color& a, const Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace

class RenderOffscreen : public ::testing::Test {
protected:
    static constexpr int kSize = 160;
    // An 8-bit channel holds 0.2 and 0.4 exactly (51 and 102 of 255) but not 0.3 (76.5), so the
    // sky is compared within 0.01 and not for equality.
    static constexpr Color kSky{0.2f, 0.3f, 0.4f, 1};
    // A static of the base class, so derived fixtures use this same pointer. Suites run one after
    // another and each fills it anew after the last one emptied it.
    static inline std::unique_ptr<Window> window;

    static void SetUpTestSuite() {
        window = std::make_unique<Window>(WindowOptions{"test", kSize, kSize, true, false});
    }
    // Runs once the last test's fixture is destroyed, so every device is gone before the window it
    // drew to.
    static void TearDownTestSuite() { window.reset(); }

    // Held by pointer because it needs the world's log: it has to be declared before the world to
    // be destroyed after it, yet can be made only once the world exists, in SetUp.
    std::unique_ptr<GLDevice> device;  // outlives the world, whose render system draws with it
    World world{TestSupport::QuietWorld({.seed = 7})};
    ShaderRegistry* shaders = nullptr;
    RenderSystem* renderer = nullptr;
    Camera* camera = nullptr;
    Mesh* cube = nullptr;
    Mesh* sphere = nullptr;
    Mesh* quad = nullptr;

    // The registry must be added before the render system, which takes a reference to it. The
    // screen gets the window's drawable size, so the points that At projects are in pixels of the
    // image read back.
    void SetUp() override {
        device = std::make_unique<GLDevice>(world.log());
        world.AddSystem<Screen>(window->DrawableWidth(), window->DrawableHeight());
        shaders = &world.AddSystem<ShaderRegistry>();
        world.AddSystem<AnimationSystem>();
        renderer = &world.AddSystem<RenderSystem>(*device, *shaders);
        GameObject& eye = world.CreateObject("camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
        camera->backgroundColor = kSky;
        world.CreateObject("sun").AddComponent<Light>();  // shines along +z, onto what faces the camera
        cube = &world.CreateAsset<Mesh>("cube", Primitives::Cube());
        sphere = &world.CreateAsset<Mesh>("sphere", Primitives::Sphere());
        quad = &world.CreateAsset<Mesh>("quad", Primitives::Quad());
    }

    // Each call makes a separate material, even for the same shader and colour, so objects meant
    // to share a batch must be given the same returned reference.
    Material& MakeMaterial(const char* shader, Color color) {
        Material& m = world.CreateAsset<Material>("", shaders->Find(shader));
        m.SetMainColor(color);
        return m;
    }
    // The scale is the same on all axes. The tests count on meshes one unit across: scale 0.5 at x
    // = 2 covers 1.75 to 2.25.
    MeshRenderer& Add(Mesh& mesh, Material& material, Vector3 position, float scale = 1) {
        GameObject& object = world.CreateObject("shape");
        object.transform().SetPosition(position);
        object.transform().SetLocalScale(Vector3(scale));
        return object.AddComponent<MeshRenderer>(&mesh, &material);
    }
    // Every call moves the world on by one tick before reading, so tests that count frames must
    // count these calls too.
    Texture2D Frame() {
        world.Tick();
        return device->ReadPixels(device->ScreenTarget());
    }
    // Reads whatever was drawn at that pixel, at any depth, so a point hidden behind something
    // gives the colour of what hides it.
    Color At(const Texture2D& image, const Vector3& worldPoint) const {
        // With the camera unmoved at the origin, a point on its axis such as (0, 0, 6) lands at
        // (80, 80) of 160. The fraction is cut off, so a probe should lie more than a pixel away
        // from a shape's edge, and it must project inside the image.
        Vector3 p = camera->WorldToScreenPoint(worldPoint);
        return image.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

TEST_F(RenderOffscreen, LitMeshesAppearWhereTheCameraPutsThem) {
    Add(*cube, MakeMaterial("Lit", {1, 0, 0, 1}), {-1.5f, 0, 6});
    Add(*sphere, MakeMaterial("Lit", {0, 0, 0.5f, 1}), {1.5f, 0, 6}, 1.5f);
    Texture2D image = Frame();
    ASSERT_EQ(image.Width(), kSize);

    for (auto [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}})
        EXPECT_LT(Distance(image.GetPixel(x, y), kSky), 0.01f) << "background at " << x << "," << y;
    // Light changes how bright a lit surface comes out, so these colours get loose bounds where
    // the sky gets 0.01.
    Color red = At(image, {-1.5f, 0, 6});
    EXPECT_GT(red.r, 0.5f);
    EXPECT_LT(red.g, 0.3f);
    EXPECT_LT(red.b, 0.3f);
    Color blue = At(image, {1.5f, 0, 6});
    EXPECT_GT(blue.b, 0.4f);
    EXPECT_LT(blue.r, 0.3f);
    // The cube's right side is at x = -1, and its far edge comes closest to the middle of the
    // view: -1 / 6.5 = -0.15. The probe is at -0.7 / 5.5 = -0.13, just past it.
    EXPECT_LT(Distance(At(image, {-0.7f, 0, 5.5f}), kSky), 0.01f) << "just right of the cube";
    // Scaled by 1.5 the sphere has a radius of 0.75, so y = 1.2 clears its top by 0.45.
    EXPECT_LT(Distance(At(image, {1.5f, 1.2f, 6}), kSky), 0.01f) << "just above the sphere";

    // Lit: the middle of the sphere faces the light, its rim turns away from it.
    Color rim = At(image, {1.5f + 0.7f, 0, 6});
    // At 0.7 of a 0.75 radius, only about 0.36 of the surface normal still points towards the
    // light (the root of 1 - 0.93 squared), so the rim must come out darker than the middle.
    EXPECT_GT(blue.b, rim.b + 0.05f) << blue.b << " at the middle, " << rim.b << " near the rim";
}

TEST_F(RenderOffscreen, TransparentObjectsBlendOverWhatIsBehindFarthestFirst) {
    Add(*cube, MakeMaterial("Lit", {1, 0, 0, 1}), {0, 0, 8}, 3);
    Add(*quad, MakeMaterial("Transparent", {0, 1, 0, 0.6f}), {0, 0, 5}, 1.5f);  // near, made first
    Add(*quad, MakeMaterial("Transparent", {0, 0, 1, 0.6f}), {0, 0, 6}, 1.5f);  // far
    // Leaving light aside, blending 0.6 of each quad gives (0.4, 0, 0.6) after the far one and
    // (0.16, 0.6, 0.24) after the near one. In creation order the result would be (0.16, 0.24,
    // 0.6), blue above green, and the first check would fail.
    Color c = At(Frame(), {0, 0, 5});
    // far blue over red, then near green over both: green > blue > red, red still showing
    EXPECT_GT(c.g, c.b + 0.1f);
    EXPECT_GT(c.b, c.r + 0.05f);
    EXPECT_GT(c.r, 0.05f);
}

TEST_F(RenderOffscreen, LinesAndParticlesAreDrawnFacingTheCamera) {
    auto& line = world.CreateObject("line").AddComponent<LineRenderer>();
    std::vector<Vector3> points{{-2, -1.5f, 6}, {0, -1.5f, 6}, {2, -1.5f, 6}};
    line.SetPositions(points);
    // Centred on y = -1.5, the line covers -1.65 to -1.35, so the probe at -1.0 below must see
    // sky.
    line.startWidth = line.endWidth = 0.3f;
    line.startColor = line.endColor = {1, 1, 0, 1};

    GameObject& emitter = world.CreateObject("sparks");
    emitter.transform().SetPosition({0, 1.5f, 6});
    auto& particles = emitter.AddComponent<ParticleSystem>();
    particles.shape = ParticleShape::Point;
    // With no steady rate the burst of ten at time 0 is the only source, and with no speed all ten
    // stay stacked on the emitter. A size of 1 reaches 0.5 to each side, so the probe at 0.45 is
    // just inside the edge.
    particles.rateOverTime = 0;
    particles.startSpeed = {0, 0};
    particles.startSize = {1, 1};
    particles.startColor = {1, 0, 1, 1};
    particles.bursts = {{0, 10}};

    Texture2D image = Frame();
    // The tick inside Frame emits the burst, so the count means something only after it. Without
    // particles the colour checks would say nothing, hence ASSERT.
    ASSERT_GT(particles.ParticleCount(), 0);
    Color onLine = At(image, {0.5f, -1.5f, 6});
    EXPECT_GT(onLine.r, 0.8f);
    EXPECT_GT(onLine.g, 0.8f);
    EXPECT_LT(onLine.b, 0.2f);
    EXPECT_LT(Distance(At(image, {0.5f, -1.0f, 6}), kSky), 0.01f) << "the line is only 0.3 wide";
    Color spark = At(image, {0, 1.5f, 6});
    EXPECT_GT(spark.r, 0.7f);
    EXPECT_GT(spark.b, 0.7f);
    EXPECT_LT(spark.g, 0.3f);
    Color edge = At(image, {0.45f, 1.5f, 6});  // the soft edge fades to the sky
    EXPECT_LT(Distance(edge, kSky), Distance(spark, kSky));
}

TEST_F(RenderOffscreen, PostProcessTurnsTheImageIntoTheDestinationThroughAMaterial) {
    Add(*cube, MakeMaterial("Lit", {1, 0.5f, 0, 1}), {-1, 0.5f, 6});
    Add(*sphere, MakeMaterial("Transparent", {0, 1, 0.5f, 0.5f}), {1, -0.5f, 5});
    // The reference for all later comparisons, so it must be taken before any effect is on the
    // camera.
    Texture2D plain = Frame();

    Shader& invert = shaders->Register(Shader::ImageEffect("Test/Invert", kInvert));
    // Lives on the test's stack while the effects keep a plain pointer to it, so no frame may be
    // drawn once this scope has ended.
    Material inverting(&invert);
    auto& first = camera->gameObject().AddComponent<TestEffect>();
    first.material = &inverting;
    Texture2D inverted = Frame();

    // The camera now runs two effects, the output of one being the input of the other. The copy
    // may not change a single value, which is why this image is compared for equality.
    auto& second = camera->gameObject().AddComponent<TestEffect>();  // a copy after the inversion
    Texture2D chained = Frame();
    second.material = &inverting;  // inverting twice gives the image back
    Texture2D twice = Frame();

    // Steps of 7 give 23 columns and 23 rows, 0 to 154, so 529 pixels are compared. ASSERT stops
    // at the first bad one, so a wholly wrong image gives one failure and not hundreds.
    for (int y = 0; y < kSize; y += 7)
        for (int x = 0; x < kSize; x += 7) {
            Color p = plain.GetPixel(x, y);
            Color expected{1 - p.r, 1 - p.g, 1 - p.b, 1};
            ASSERT_LT(Distance(inverted.GetPixel(x, y), expected), 0.01f) << x << "," << y;
            ASSERT_EQ(chained.GetPixel(x, y), inverted.GetPixel(x, y)) << x << "," << y;
            ASSERT_LT(Distance(twice.GetPixel(x, y), p), 0.01f) << x << "," << y;
        }
}

TEST_F(RenderOffscreen, ObjectsSharingAMaterialDrawInOneInstancedCall) {
    Material& red = MakeMaterial("Lit", {1, 0, 0, 1});
    std::vector<Vector3> centres;
    // The column is i % 6 and the row i / 6 in whole numbers: i = 13 gives (-1.5, -0.5). Centres
    // are one unit apart and the cubes half a unit wide, so the middle of each gap is at c + (0.5,
    // 0.5).
    for (int i = 0; i < 36; ++i) centres.push_back({-2.5f + float(i % 6), -2.5f + float(i / 6), 8});
    for (const Vector3& c : centres) Add(*cube, red, c, 0.5f);
    Texture2D image = Frame();

    // The counters cover the last frame alone: the next frame expects 3 calls, not 1 + 3.
    EXPECT_EQ(renderer->Stats().device.drawCalls, 1);
    EXPECT_EQ(renderer->Stats().device.instances, 36);
    // The counters would look the same if all instances were drawn in one place, so each cube and
    // the gap beside it is checked in the image.
    for (const Vector3& c : centres) {
        Color p = At(image, c);
        EXPECT_GT(p.r, 0.5f) << "cube at " << c.x << "," << c.y;
        EXPECT_LT(p.g, 0.3f);
        EXPECT_LT(Distance(At(image, c + Vector3(0.5f, 0.5f, 0)), kSky), 0.01f)
            << "gap beside cube " << c.x << "," << c.y;
    }

    // A new material on the old mesh, then a new mesh with the old material: neither can join the
    // cubes' batch, which gives 1 + 1 + 1 = 3 calls.
    Add(*cube, MakeMaterial("Lit", {0, 1, 0, 1}), {0, 0, 6}, 0.2f);
    Add(*sphere, red, {0, 3, 8}, 0.2f);
    Frame();
    EXPECT_EQ(renderer->Stats().device.drawCalls, 3);
    EXPECT_EQ(renderer->Stats().device.programBinds, 1) << "all three batches use the lit shader";
}

TEST_F(RenderOffscreen, TextureAndMeshEditsReachTheScreen) {
    Texture2D& texture = world.CreateAsset<Texture2D>("stripes", 2, 1);
    texture.filterMode = FilterMode::Point;
    texture.SetPixel(0, 0, {1, 0, 0, 1});
    texture.SetPixel(1, 0, {0, 0, 1, 1});
    Material& unlit = MakeMaterial("Unlit", {1, 1, 1, 1});
    unlit.SetTexture("_MainTex", &texture);
    Add(*quad, unlit, {0, 0, 4}, 2);

    Texture2D image = Frame();
    // The quad is 2 wide, so x = -0.5 falls at u = 0.25, the middle of the left texel, and x = 0.5
    // at u = 0.75, the middle of the right one.
    EXPECT_LT(Distance(At(image, {-0.5f, 0, 4}), {1, 0, 0, 1}), 0.01f) << "u = 0 on the left";
    EXPECT_LT(Distance(At(image, {0.5f, 0, 4}), {0, 0, 1, 1}), 0.01f);

    // The texture has been uploaded by now, so the device has to notice the edit and upload again,
    // or the left half would stay red.
    texture.SetPixel(0, 0, {0, 1, 0, 1});
    std::vector<Vector3> moved;
    // The shift is in the mesh's own units and the object is scaled by 2, so the quad moves up by
    // 1, from y = -1..1 to 0..2. That leaves 0.75 covered and uncovers -0.75.
    for (Vector3 v : quad->Vertices()) moved.push_back(v + Vector3(0, 0.5f, 0));
    quad->SetVertices(moved);  // drops its triangles' normals and uvs? no: same count, all kept
    image = Frame();
    EXPECT_LT(Distance(At(image, {-0.5f, 0.75f, 4}), {0, 1, 0, 1}), 0.01f);
    EXPECT_LT(Distance(At(image, {0, -0.75f, 4}), kSky), 0.01f) << "the quad moved up";
}

TEST_F(RenderOffscreen, EveryBuiltinShaderBuildsAndABrokenOneIsReportedOnce) {
    // Prepare builds a shader without drawing anything, and EXPECT lets the loop go on, so one run
    // names every shader that fails.
    for (auto& shader : shaders->Shaders()) EXPECT_TRUE(device->Prepare(*shader)) << shader->name;

    Shader broken = Shader::ImageEffect("Test/Broken", "void main() { undefined(); }");
    // A mesh shader's vertex stage replaces the image effect's, so the shader can be put on an
    // object in the scene. What keeps it from building is the call to an undeclared function in
    // its fragment stage.
    broken.vertexSource = shaders->Find("Unlit")->vertexSource;
    Add(*cube, MakeMaterial("Lit", {1, 0, 0, 1}), {-1, 0, 6});
    Material& bad = world.CreateAsset<Material>("bad", &shaders->Register(broken));
    Add(*cube, bad, {1, 0, 6});
    Texture2D image = Frame();
    // Meets the broken shader a second time: the error count stays at 1 only if the failure is
    // remembered between frames.
    Frame();
    EXPECT_EQ(world.log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(world.log().Contains("\"Test/Broken\" does not build", LogLevel::Error));
    EXPECT_GT(At(image, {-1, 0, 6}).r, 0.5f) << "the other objects still draw";
    EXPECT_LT(Distance(At(image, {1, 0, 6}), kSky), 0.01f);
}

TEST_F(RenderOffscreen, DebugOverlayDrawsOverTheSceneWhenShown) {
    DebugOverlay overlay(*window, world, *renderer);
    Texture2D hidden = Frame();
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    // This only queues the key press. The overlay learns of it when PumpEvents hands the queue
    // out, so the pump must come before the visibility check.
    SDL_PushEvent(&f1);
    window->PumpEvents();
    ASSERT_TRUE(overlay.IsVisible()) << "F1 shows it";
    Frame();  // a window that sizes itself to its contents appears from its second frame
    Texture2D shown = Frame();
    Texture2D again = Frame();
    // Rows count from the bottom: (30, 130) is near the top left and (158, 2) near the bottom
    // right.
    EXPECT_LT(Distance(hidden.GetPixel(30, kSize - 30), kSky), 0.01f);
    EXPECT_GT(Distance(shown.GetPixel(30, kSize - 30), kSky), 0.05f) << "the overlay's window covers the top left";
    EXPECT_GT(Distance(again.GetPixel(30, kSize - 30), kSky), 0.05f) << "and keeps drawing";
    EXPECT_LT(Distance(shown.GetPixel(kSize - 2, 2), kSky), 0.01f) << "and leaves the rest of the scene";
    overlay.SetVisible(false);
    EXPECT_LT(Distance(Frame().GetPixel(30, kSize - 30), kSky), 0.01f);
}

TEST_F(RenderOffscreen, CamerasDrawInDepthOrderAndClearAsTheySay) {
    Add(*cube, MakeMaterial("Lit", {1, 0, 0, 1}), {0, 0, 6});
    GameObject& second = world.CreateObject("overlay camera");
    Camera& top = second.AddComponent<Camera>();
    top.depth = -1;  // drawn first, then covered by the main camera's clear
    top.backgroundColor = {1, 1, 1, 1};
    // The cube's front face at z = 5.5 is now 1 away where the main camera sees it 5.5 away, so
    // this camera draws it 5.5 times as large.
    second.transform().SetPosition({0, 0, 4.5f});  // sees the cube big
    // White here would mean that the second camera had drawn last.
    EXPECT_LT(Distance(Frame().GetPixel(2, 2), kSky), 0.01f);

    top.depth = 1;
    top.clearFlags = CameraClearFlags::Depth;  // keeps the main camera's image
    Texture2D image = Frame();
    EXPECT_LT(Distance(image.GetPixel(2, 2), kSky), 0.01f);
    EXPECT_GT(image.GetPixel(kSize / 2 + 30, kSize / 2).r, 0.5f)
        << "the near camera draws the cube over most of the view";
    EXPECT_EQ(renderer->Stats().cameras, 2);
}

TEST_F(RenderOffscreen, PassesDrawWithTheDeviceAndOneThatThrowsStopsOnlyItself) {
    Material& green = MakeMaterial("Unlit", {0, 1, 0, 1});
    Material& white = MakeMaterial("Unlit", {1, 1, 1, 1});
    // The lambdas refer to this test's locals, so the renderer may not run them after the test
    // body ends; all frames are drawn inside it.
    renderer->AddCameraPass([&](RenderContext& context) {  // world space, with the camera's view
        context.device.DrawMesh(*cube, 0, green, glm::translate(Matrix4(1), Vector3(0, 0, 6)), context.view);
    });
    // Added ahead of the working overlay pass: if the exception ended the whole round of passes,
    // the white quad would be missing.
    renderer->AddOverlayPass([](RenderContext&) { throw IndexError("label 3 of 2"); });
    renderer->AddOverlayPass([&](RenderContext& context) {  // screen space: the identity view is clip space
        // Clip space runs from -1 to 1 over 160 pixels, so 0.5 is pixel (0.5 + 1) / 2 * 160 = 120.
        // The quad covers 120 to 160 both ways and the probe at 150 is inside.
        std::vector<DrawVertex> corner{{{0.5f, 0.5f, 0}, {0, 0, -1}, {0, 0}, DrawVertex::Pack({1, 1, 1, 1})},
                                       {{1, 0.5f, 0}, {0, 0, -1}, {1, 0}, DrawVertex::Pack({1, 1, 1, 1})},
                                       {{1, 1, 0}, {0, 0, -1}, {1, 1}, DrawVertex::Pack({1, 1, 1, 1})},
                                       {{0.5f, 1, 0}, {0, 0, -1}, {0, 1}, DrawVertex::Pack({1, 1, 1, 1})}};
        // Two triangles, 0-2-1 and 0-3-2, share the diagonal from corner 0 to corner 2, and both
        // turn clockwise on the screen.
        context.device.DrawDynamic(corner, {0, 2, 1, 0, 3, 2}, white, context.view);
    });
    Texture2D image = Frame();
    EXPECT_LT(Distance(At(image, {0, 0, 6}), {0, 1, 0, 1}), 0.01f);
    EXPECT_LT(Distance(image.GetPixel(kSize - 10, kSize - 10), {1, 1, 1, 1}), 0.01f) << "the overlay's quad, top right";
    EXPECT_LT(Distance(image.GetPixel(10, 10), kSky), 0.01f);
    EXPECT_TRUE(world.log().Contains("IndexError in render pass: label 3 of 2", LogLevel::Error));
}

// A full-screen effect of the frame (the game's screen fade) reworks the interface drawn over the
// scene too; the debug overlay's tool passes draw over the finished frame.
TEST_F(RenderOffscreen, TheLastCamerasEffectsReworkTheOverlayAndToolPassesDrawOverTheFinishedFrame) {
    Material& white = MakeMaterial("Unlit", {1, 1, 1, 1});
    // A white square in clip space, from (x0, y0) to (x0 + 0.5, y0 + 0.5).
    auto square = [&](float x0, float y0) {
        // The corner is captured by value because the pass runs long after this call, and its
        // parameters, are gone; the material outlives every frame and can be a reference.
        return [&white, x0, y0](RenderContext& context) {
            uint32_t c = DrawVertex::Pack({1, 1, 1, 1});
            std::vector<DrawVertex> quad{{{x0, y0, 0}, {0, 0, -1}, {0, 0}, c},
                                         {{x0 + 0.5f, y0, 0}, {0, 0, -1}, {1, 0}, c},
                                         {{x0 + 0.5f, y0 + 0.5f, 0}, {0, 0, -1}, {1, 1}, c},
                                         {{x0, y0 + 0.5f, 0}, {0, 0, -1}, {0, 1}, c}};
            context.device.DrawDynamic(quad, {0, 2, 1, 0, 3, 2}, white, context.view);
        };
    };
    renderer->AddOverlayPass(square(0.5f, 0.5f));  // top right
    // Covers pixels 0 to 40 both ways, clear of the overlay's square, so each kind of pass can be
    // probed by itself.
    renderer->AddToolPass(square(-1, -1));         // bottom left
    const Color kInvertedSky{1 - kSky.r, 1 - kSky.g, 1 - kSky.b, 1};
    const Color kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1};
    auto overlayPixel = [&](const Texture2D& image) { return image.GetPixel(kSize - 10, kSize - 10); };
    auto toolPixel = [&](const Texture2D& image) { return image.GetPixel(10, 10); };

    // Without an effect both squares are white whatever the order of the passes; only the
    // inversion below tells before from after.
    Texture2D plain = Frame();
    EXPECT_LT(Distance(overlayPixel(plain), kWhite), 0.01f);
    EXPECT_LT(Distance(toolPixel(plain), kWhite), 0.01f);

    Shader& invert = shaders->Register(Shader::ImageEffect("Test/Invert", kInvert));
    Material inverting(&invert);
    auto& effect = camera->gameObject().AddComponent<TestEffect>();
    effect.material = &inverting;
    Texture2D inverted = Frame();
    EXPECT_LT(Distance(inverted.GetPixel(kSize / 2, kSize / 2), kInvertedSky), 0.01f);
    EXPECT_LT(Distance(overlayPixel(inverted), kBlack), 0.01f) << "the overlay went through the effect";
    EXPECT_LT(Distance(toolPixel(inverted), kWhite), 0.01f) << "the tool pass came after it";

    // An effect of an earlier camera reworks that camera's image only.
    GameObject& second = world.CreateObject("second camera");
    Camera& top = second.AddComponent<Camera>();
    // This camera is now the last one and has no effects. Its depth-only clear keeps the inverted
    // sky, while the overlay, drawn after the inversion, stays white.
    top.depth = 1;
    top.clearFlags = CameraClearFlags::Depth;
    Texture2D underAnother = Frame();
    EXPECT_LT(Distance(underAnother.GetPixel(kSize / 2, kSize / 2), kInvertedSky), 0.01f);
    EXPECT_LT(Distance(overlayPixel(underAnother), kWhite), 0.01f);
}

TEST(Window, FocusChangesAreRaisedOnceEachAndEveryEventIsPassedOn) {
    Window window(WindowOptions{"events", 64, 64, true, false});
    std::vector<bool> focus;
    int events = 0;
    window.focusChanged.Add([&](bool f) { focus.push_back(f); });
    window.events.Add([&](const SDL_Event&) { ++events; });
    auto push = [&](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // Events carry the id of the window they are for, so made-up ones must name this window.
        e.window.windowID = SDL_GetWindowID(window.Handle());
        e.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&e);
    };
    // A flush drops only what is already queued, so the driver's pending events are pumped in
    // first. A leftover would upset the count of 4 below.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever the driver queued at creation
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    // The repeated loss has to reach the events listener but not focusChanged: two losses and a
    // gain give {false, true}, and with the minimize four events.
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    push(SDL_WINDOWEVENT_MINIMIZED);
    window.PumpEvents();
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(events, 4);
    EXPECT_TRUE(window.IsHidden());
    EXPECT_TRUE(window.IsOpen());

    push(SDL_WINDOWEVENT_RESTORED);
    // Closing only changes what IsOpen answers: the object lives on and can still be asked.
    push(SDL_WINDOWEVENT_CLOSE);
    window.PumpEvents();
    EXPECT_FALSE(window.IsHidden());
    EXPECT_FALSE(window.IsOpen());
}

TEST_F(RenderOffscreen, ShadersWithTheSameSourcesShareOneProgramThatLivesWhileAnyUsesIt) {
    ASSERT_TRUE(device->Prepare(*shaders->Find("Lit")));
    // A baseline, so the checks below count only programs added from here on, whatever the device
    // had linked before.
    int linked = device->LinkedPrograms();
    ASSERT_TRUE(device->Prepare(*shaders->Find("Transparent")));  // "Lit" blended: the same sources
    EXPECT_EQ(device->LinkedPrograms(), linked);
    {
        // The inner scope ends the lives of both copies before the garbage is collected.
        Shader other = *shaders->Find("Lit");
        // A blank line changes nothing the shader does, but sharing goes by the source text, so
        // this one gets its own program.
        other.fragmentSource += "\n";  // another program
        ASSERT_TRUE(device->Prepare(other));
        EXPECT_EQ(device->LinkedPrograms(), linked + 1);
        // A separate Shader object with unchanged text: it joins the program already linked, and
        // its end must not take that program away from "Lit".
        Shader copy = *shaders->Find("Lit");
        ASSERT_TRUE(device->Prepare(copy));
        EXPECT_EQ(device->LinkedPrograms(), linked + 1);
    }
    device->CollectGarbage();  // the copies are gone: only the one nobody else used goes with them
    EXPECT_EQ(device->LinkedPrograms(), linked);
    Add(*cube, MakeMaterial("Lit", {1, 0, 0, 1}), {0, 0, 6});
    EXPECT_GT(At(Frame(), {0, 0, 6}).r, 0.5f) << "the shared program still draws";
}

TEST_F(RenderOffscreen, ALoadedImageLetsGoOfItsPixelsOnceUploadedAndReadsThemBackWhenAsked) {
    // The process id keeps test processes running at the same time out of each other's folders.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("dd-texture-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    Texture2D source(2, 1);
    source.SetPixel(0, 0, {1, 0, 0, 1});
    source.SetPixel(1, 0, {0, 0, 1, 1});
    // PNG is lossless, and channels of 0 and 1 survive 8 bits exactly, so pixels read back can be
    // compared for equality.
    source.SavePng((folder / "stripes.png").string());

    TextureFile& file = world.CreateAsset<TextureFile>("stripes");
    file.file = "stripes.png";
    file.Load(folder.string());
    file.filterMode = FilterMode::Point;
    Texture2D& made = world.CreateAsset<Texture2D>("made", 2, 1);  // made in code: nothing to read back from
    Material& shown = MakeMaterial("Unlit", {1, 1, 1, 1});
    shown.SetTexture("_MainTex", &file);
    Material& other = MakeMaterial("Unlit", {1, 1, 1, 1});
    other.SetTexture("_MainTex", &made);
    Add(*quad, shown, {0, 0, 4}, 2);
    // Drawn so that it is uploaded just as the file's image is. Left undrawn, it would hold its
    // pixels anyway and the check on it would prove nothing.
    Add(*quad, other, {0, -3, 8}, 1);

    Texture2D image = Frame();
    EXPECT_LT(Distance(At(image, {-0.5f, 0, 4}), {1, 0, 0, 1}), 0.01f);
    EXPECT_FALSE(file.HoldsPixels()) << "the driver holds the only copy";
    EXPECT_TRUE(made.HoldsPixels());
    // The question itself brings the pixels back into memory, which is why HoldsPixels is true
    // right after it.
    EXPECT_EQ(file.GetPixel(1, 0), Color(0, 0, 1, 1)) << "read back from the file";
    EXPECT_TRUE(file.HoldsPixels());

    Frame();  // unchanged: not uploaded again, so it keeps what it read back
    EXPECT_TRUE(file.HoldsPixels());
    file.SetPixel(0, 0, {0, 1, 0, 1});  // edited: no longer the file's, so the CPU keeps it
    image = Frame();
    EXPECT_LT(Distance(At(image, {-0.5f, 0, 4}), {0, 1, 0, 1}), 0.01f);
    EXPECT_TRUE(file.HoldsPixels());
    EXPECT_EQ(file.GetPixel(0, 0), Color(0, 1, 0, 1));

    // Replaces the edited pixels with the file's, so they can be fetched again and need not be
    // kept after the next upload.
    file.Load(folder.string());  // the file's again: let go at its upload
    Frame();
    EXPECT_FALSE(file.HoldsPixels());
    // Removed while the pixels are out of memory, so the next GetPixel has to turn to the missing
    // file.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(file.GetPixel(0, 0), Color(1, 1, 1, 1)) << "the file is gone: white, not a crash";
}

TEST_F(RenderOffscreen, AnImageNoDrawUsesLeavesTheDriverAndComesBackTheSameWhenDrawnAgain) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("dd-idle-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    Texture2D source(2, 1);
    source.SetPixel(0, 0, {1, 0, 0, 1});
    source.SetPixel(1, 0, {0, 0, 1, 1});
    source.SavePng((folder / "stripes.png").string());
    TextureFile& hint = world.CreateAsset<TextureFile>("hint");  // shown for a while, then hidden
    hint.file = "stripes.png";
    hint.Load(folder.string());
    hint.filterMode = FilterMode::Point;
    Texture2D& always = world.CreateAsset<Texture2D>("always", 1, 1);  // drawn every frame
    always.SetPixel(0, 0, {0, 1, 0, 1});
    Material& shown = MakeMaterial("Unlit", {1, 1, 1, 1});
    shown.SetTexture("_MainTex", &hint);
    Material& other = MakeMaterial("Unlit", {1, 1, 1, 1});
    other.SetTexture("_MainTex", &always);
    MeshRenderer& picture = Add(*quad, shown, {0, 0, 4}, 2);
    Add(*quad, other, {0, -3, 8}, 1);

    Texture2D before = Frame();
    ASSERT_EQ(device->TexturesHeld(), 2);
    picture.gameObject().SetActive(false);
    // Added up frame by frame because the device's counter covers one frame only.
    int uploads = 0;  // of the image drawn every frame: none, it stays
    // After exactly this many frames without use the image is still held. It goes once the count
    // passes the limit, which the three frames after this loop make sure of.
    for (uint64_t i = 0; i < GLDevice::kIdleTextureFrames; ++i) {
        Frame();
        uploads += device->Stats().textureUploads;
    }
    EXPECT_EQ(device->TexturesHeld(), 2) << "not yet idle for longer than the limit";
    for (int i = 0; i < 3; ++i) {
        Frame();
        uploads += device->Stats().textureUploads;
    }
    EXPECT_EQ(device->TexturesHeld(), 1) << "the hidden picture's image has left the driver";
    EXPECT_EQ(uploads, 0);
    picture.gameObject().SetActive(true);
    Texture2D after = Frame();
    EXPECT_EQ(device->TexturesHeld(), 2);
    EXPECT_EQ(device->Stats().textureUploads, 1) << "the picture's, once";
    // One point in each half of the picture and one in the image drawn throughout. Equality means
    // the picture came back with its pixels and its point filtering.
    for (Vector3 p : {Vector3(-0.5f, 0, 4), Vector3(0.5f, 0, 4), Vector3(0, -3, 8)})
        EXPECT_EQ(At(after, p), At(before, p)) << p.x << "," << p.y;
    EXPECT_LT(Distance(At(after, {-0.5f, 0, 4}), {1, 0, 0, 1}), 0.01f) << "read back from its file";
    std::filesystem::remove_all(folder);
}

// A window made without a depth buffer (the game's): cameras draw into images of their own, with
// depth, and the screen gets their finished image.
class RenderOffscreenWithoutScreenDepth : public RenderOffscreen {
protected:
    // Hides the base fixture's function of the same name and fills the same static pointer; the
    // inherited TearDownTestSuite lets go of it.
    static void SetUpTestSuite() {
        WindowOptions options{"no depth", kSize, kSize, true, false};
        options.depth = false;
        window = std::make_unique<Window>(options);
    }
};

TEST_F(RenderOffscreenWithoutScreenDepth, CamerasStillHideWhatIsBehindWithOrWithoutEffects) {
    // With a depth buffer on the screen itself, the checks below could pass without the cameras
    // having depth of their own.
    ASSERT_FALSE(device->ScreenTarget().HasDepth());
    // Two boxes through each other: each is in front somewhere, whichever is drawn first.
    Add(*cube, MakeMaterial("Unlit", {1, 0, 0, 1}), {0, 0, 6}, 1.5f);
    MeshRenderer& crossing = Add(*cube, MakeMaterial("Unlit", {0, 0, 1, 1}), {0, 0, 6});
    crossing.transform().SetLocalScale({1.5f, 0.5f, 1.5f});
    // Turned by 45 degrees, the box's front edge reaches 0.75 * 1.414 = 1.06 forward, to z = 4.94,
    // ahead of the cube's face at 5.25. At x = 0.6 its side is back at 5.54, behind that face, and
    // it ends at y = 0.25. Without a depth test the box drawn last would win everywhere.
    crossing.transform().SetEulerAngles({0, 45, 0});
    for (bool effect : {false, true}) {
        if (effect) camera->gameObject().AddComponent<TestEffect>();  // a copy
        Texture2D image = Frame();
        EXPECT_LT(Distance(At(image, {0, 0, 4.9f}), {0, 0, 1, 1}), 0.01f) << effect << ": the edge in front";
        EXPECT_LT(Distance(At(image, {0.6f, 0, 5.2f}), {1, 0, 0, 1}), 0.01f) << effect << ": the cube's face in front";
        EXPECT_LT(Distance(At(image, {0, 0.5f, 5.2f}), {1, 0, 0, 1}), 0.01f) << effect << ": above the crossing box";
        EXPECT_LT(Distance(image.GetPixel(2, 2), kSky), 0.01f) << effect;
    }
}
