// The field of view that keeps the reference screen's width, on the main camera and on the shots
// that the camera brain shows.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "game/gameplay/CameraAutoFOV.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// The main camera as the game scene builds it: camera, brain, then the automatic field of view,
// on a screen of the given size.
Camera& MainCamera(World& world, int width, int height) {
    world.AddSystem<Screen>(width, height);
    GameObject& main = world.CreateObject("Main Camera");
    main.SetTag("MainCamera");
    Camera& camera = main.AddComponent<Camera>();
    main.AddComponent<CameraBrain>().blendTime = 0;
    main.AddComponent<CameraAutoFOV>();
    return camera;
}

struct Screens : ::testing::Test {
    World world{TestSupport::QuietWorld()};
    AnimationSystem& animation = world.AddSystem<AnimationSystem>();
    VirtualCamera& Shot(const char* name, int priority) {
        VirtualCamera& shot = world.CreateObject(name).AddComponent<VirtualCamera>();
        shot.priority = priority;
        shot.fieldOfView = 45;
        return shot;
    }
};

}  // namespace

TEST(CameraAutoFOV, TheVerticalAngleKeepsTheReferenceWidth) {
    struct Case {
        int width, height;
        float fieldOfView;
    };
    const Case cases[] = {
        {1080, 1920, 60.0f},   // the reference shape, 9 by 16
        {1080, 2160, 66.01f},  // a taller phone
        {1920, 1080, 20.70f},  // landscape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        World world{TestSupport::QuietWorld()};
        Camera& camera = MainCamera(world, c.width, c.height);
        EXPECT_NEAR(camera.fieldOfView, c.fieldOfView, 0.01f);
        EXPECT_NEAR(camera.FieldOfView(), c.fieldOfView, 0.01f);
    }
}

TEST_F(Screens, EveryLiveShotGetsTheAngleAlsoThoseOfALevelLoadedLater) {
    Camera& camera = MainCamera(world, 1080, 2160);
    Shot("Intro", 10);
    world.Tick();
    EXPECT_NEAR(camera.FieldOfView(), 66.01f, 0.01f);

    VirtualCamera& track = Shot("Track", 20);  // a level's shot, created after the camera
    world.Tick();
    EXPECT_EQ(camera.GetComponent<CameraBrain>()->LiveCamera(), &track);
    EXPECT_NEAR(track.fieldOfView, 66.01f, 0.01f);
    EXPECT_NEAR(camera.FieldOfView(), 66.01f, 0.01f);

    // The shape is read once: turning the screen changes nothing.
    world.Get<Screen>().SetSize(2160, 1080);
    world.Tick();
    EXPECT_NEAR(camera.FieldOfView(), 66.01f, 0.01f);
}

TEST_F(Screens, WithoutAMainCameraItReportsAndLeavesTheShotsAlone) {
    VirtualCamera& shot = Shot("Intro", 10);
    world.CreateObject("Untagged Camera").AddComponent<CameraAutoFOV>();
    EXPECT_TRUE(world.log().Contains("NullReferenceError", LogLevel::Error));
    world.Tick();
    EXPECT_EQ(shot.fieldOfView, 45);
}
