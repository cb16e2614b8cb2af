// Cameras as plain data: which one is main, the aspect it draws with, and the projection of
// points to the screen and back, in the engine's left-handed axes.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

World MakeWorld() { return World(TestSupport::QuietWorld()); }

// The default tag is the one Camera::Main looks for, so tests that need a single main camera pass
// just a name.
Camera& AddCamera(World& world, const char* name, const char* tag = "MainCamera") {
    GameObject& object = world.CreateObject(name);
    object.SetTag(tag);
    return object.AddComponent<Camera>();
}

}  // namespace

// The three cameras created before "main" each fail one condition: the tag, the enabled flag or
// the active object. Because they come first, a search that skipped one of these checks would
// return the wrong camera.
TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    World world = MakeWorld();
    EXPECT_EQ(Camera::Main(world), nullptr);
    AddCamera(world, "untagged", "Untagged");
    AddCamera(world, "disabled").SetEnabled(false);
    AddCamera(world, "inactive").gameObject().SetActive(false);
    Camera& main = AddCamera(world, "main");
    AddCamera(world, "later");
    EXPECT_EQ(Camera::Main(world), &main);
    main.SetEnabled(false);
    // With the first match disabled, the search moves on to the next qualifying camera in creation
    // order instead of returning null.
    EXPECT_EQ(Camera::Main(world)->gameObject().Name(), "later");
}

TEST(Camera, AspectFollowsTheScreenUnlessSet) {
    World world = MakeWorld();
    Camera& camera = AddCamera(world, "main");
    EXPECT_FLOAT_EQ(camera.Aspect(), 540.0f / 960.0f) << "portrait default without a screen";
    // The screen is added after the camera was built and queried, so the aspect has to be worked
    // out at each call: 1000 / 500 gives 2.
    world.AddSystem<Screen>(1000, 500);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    EXPECT_EQ(camera.PixelWidth(), 1000);
    // A set aspect wins over the screen's until ResetAspect, after which the screen's 2.0 shows
    // again.
    camera.SetAspect(1);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
}

TEST(Camera, ProjectsPointsAlongPlusZWithXRightAndYUp) {
    World world = MakeWorld();
    world.AddSystem<Screen>(100, 100);
    Camera& camera = AddCamera(world, "main");
    // Half of 90 degrees has a tangent of 1, so at distance 10 the view reaches 10 units to each
    // side. A point at x = 5 is halfway to the right edge and lands on pixel 50 + 50 * 5 / 10 =
    // 75.
    camera.fieldOfView = 90;  // the view is 20 wide at distance 10

    // The expected screen point holds pixels counted from the bottom left in x and y, and the
    // distance along the view direction in z.
    struct Case {
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {{0, 0, 10}, {50, 50, 10}},                                // straight ahead: the centre
        {{10, 0, 10}, {100, 50, 10}},                              // right edge
        {{0, -10, 10}, {50, 0, 10}},                               // bottom edge
        {{5, 5, 10}, {75, 75, 10}},   {{0, 0, -5}, {50, 50, -5}},  // behind: negative depth
    };
    for (const Case& c : cases) {
        Vector3 s = camera.WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
    }
}

TEST(Camera, ScreenToWorldUndoesWorldToScreenForAMovedCamera) {
    World world = MakeWorld();
    world.AddSystem<Screen>(540, 960);
    Camera& camera = AddCamera(world, "main");
    camera.transform().SetPosition({3, 4, -6});
    // Turning about all three axes, with an off-origin position and a screen that is not square,
    // brings the whole view transform and the aspect into the round trip.
    camera.transform().SetEulerAngles({25, -40, 10});
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(-2, 1, 5), Vector3(4, -1, 3)}) {
        // The z of the screen point carries the depth, without which a pixel would stand for a
        // whole ray and not for one point.
        Vector3 back = camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p));
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
    }
}

TEST(Camera, TheBrainsShotSuppliesTheFieldOfView) {
    World world = MakeWorld();
    world.AddSystem<AnimationSystem>();
    Camera& camera = AddCamera(world, "main");
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 60.0f);
    camera.gameObject().AddComponent<CameraBrain>();
    world.CreateObject("shot").AddComponent<VirtualCamera>().fieldOfView = 40;
    // The shot's field of view reaches the camera during a tick. FieldOfView() then returns the
    // value in effect, while the fieldOfView member keeps the configured one.
    world.Tick();
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 40.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f) << "the configured value stays";
}
