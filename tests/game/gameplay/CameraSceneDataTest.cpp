// The camera rig and the character's end of level as the game scene wires them: gameplay start ->
// GoToIntro, an obstacle hit -> Shake, the hoop reached -> GoToEnd, DetachTracKCamera and
// TriggerEndAnimation.
#include <filesystem>
#include <fstream>

#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/RegisterAnimationTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/RegisterPresentationTypes.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace GameplayTest;

namespace {

class CameraSceneData : public GameplayWorld {
protected:
    CameraSceneData() {
        // The scene text names its components by type, so all of these must be registered before a
        // test loads anything.
        RegisterSceneTypes(registry);
        RegisterPhysicsTypes(registry);
        RegisterAnimationTypes(registry);
        RegisterRenderTypes(registry);
        RegisterPresentationTypes(registry);
        folder = std::filesystem::path(DD_BINARY_DIR) / "camera-scene-data";
        std::filesystem::create_directories(folder);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before the loader gets the path. A file left by an earlier run is overwritten.
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    // The path must lead to an object that carries a T: EXPECT_NE only reports a missing object
    // and does not stop before the dereference.
    template <class T>
    T& Get(const char* path) {
        GameObject* object = world.Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<T>();
    }

    // Declared before the loader, which is constructed from it; the constructor body fills it
    // afterwards.
    TypeRegistry registry;
    SceneLoader loader{world, registry};
    std::filesystem::path folder;
};

}  // namespace

TEST_F(CameraSceneData, TheLevelsSignalsStageTheCameraAndTheDunk) {
    // The signals are loaded first because the scene refers to them by id, both in the listeners
    // and in CameraAnimations.
    loader.LoadAssets(Write("assets.json", R"({"assets": [
      {"id": "OnGameplayStart", "type": "Signal"},
      {"id": "introAnimationOver", "type": "Signal"},
      {"id": "onObstacleHit", "type": "Signal"},
      {"id": "onHoopReached", "type": "Signal"}]})"));
    // A response target is written as object path, #, component type, and the handler is given by
    // name. The Player's animator starts disabled, the Player has no Rigidbody and EndCamera
    // follows nothing, so the checks at the end can only pass through the handlers.
    loader.LoadScene(Write("scene.json", R"({"objects": [
      {"name": "MainCamera", "tag": "MainCamera", "components": [
        {"type": "Camera"}, {"type": "CameraBrain", "blendTime": 0},
        {"type": "CameraAutoFOV", "referenceVerticalFOV": 60, "referenceAspectRatio": 0.5625}]},
      {"name": "CameraRig", "components": [
        {"type": "Animator", "states": [{"name": "Start"}, {"name": "Intro"}, {"name": "Track"}, {"name": "End"}],
         "transitions": [{"to": "Intro", "trigger": "intro"}, {"to": "Track", "trigger": "track"},
                         {"to": "End", "trigger": "end"}]},
        {"type": "CameraAnimations", "cameraAnimator": "CameraRig", "trackCamera": "TrackCamera",
         "introAnimationOver": "introAnimationOver"},
        {"type": "CameraShake", "shakeDuration": 0.3, "shakeEase": "OutQuad", "shakeStrenght": [0.4, 0.4, 0],
         "vibrato": 8, "randomness": 90},
        {"type": "SignalListener", "signal": "OnGameplayStart",
         "response": [{"target": "CameraRig#CameraAnimations", "handler": "GoToIntro"}]},
        {"type": "SignalListener", "signal": "onObstacleHit",
         "response": [{"target": "CameraRig#CameraShake", "handler": "Shake"}]},
        {"type": "SignalListener", "signal": "onHoopReached",
         "response": [{"target": "CameraRig#CameraAnimations", "handler": "GoToEnd"},
                      {"target": "CameraRig#CameraAnimations", "handler": "DetachTracKCamera"},
                      {"target": "Player#AnimationController", "handler": "TriggerEndAnimation"}]}]},
      {"name": "TrackCamera", "components": [{"type": "VirtualCamera", "priority": 10,
        "follow": "Player/hips", "lookAt": "Player/hips"}]},
      {"name": "EndCamera", "components": [{"type": "VirtualCamera", "priority": 5}]},
      {"name": "Player", "transform": {"position": [0, 1, 0]}, "components": [
        {"type": "Animator", "enabled": false, "states": [{"name": "Run"}, {"name": "Dunk"}],
         "transitions": [{"to": "Dunk", "trigger": "dunk"}]},
        {"type": "AnimationController", "hips": "Player/hips", "playerAnimator": "Player",
         "virtualCamera": "EndCamera"}],
       "children": [{"name": "hips", "components": [
         {"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody", "useGravity": false}]}]}]})"));
    EXPECT_TRUE(loader.Unassigned().empty());
    int intros = 0;
    world.FindAsset<Signal>("introAnimationOver")->AddListener([&] { ++intros; });
    Animator& rig = Get<Animator>("CameraRig");
    Transform& rigTransform = world.Find("CameraRig")->transform();
    // Lets the rig's animator settle in its first state before a trigger arrives.
    world.Tick();

    world.FindAsset<Signal>("OnGameplayStart")->Raise();
    // The signal at the end of the introduction is due after 3.5 s, which is frame 175 at 0.02 s a
    // frame; one more frame leaves a small margin.
    world.Tick(176);  // 3.52 s
    EXPECT_EQ(rig.CurrentState(), "Track");
    EXPECT_EQ(intros, 1);
    // The screen has the reference shape, 9 / 16 = 0.5625, so the reference angle of 60 comes out
    // unchanged.
    EXPECT_NEAR(Camera::Main(world)->FieldOfView(), 60, 1e-3f);  // the default screen is 9 by 16

    world.FindAsset<Signal>("onObstacleHit")->Raise();
    // 0.1 s into a shake of 0.3 s, so the rig is still away from its rest position.
    world.Tick(5);
    EXPECT_NE(rigTransform.LocalPosition(), Vector3(0));
    // 20 frames in all make 0.4 s, past the end of the shake. The scene gives the rig no
    // transform, so its rest position is zero.
    world.Tick(15);
    EXPECT_EQ(rigTransform.LocalPosition(), Vector3(0));

    // One raise runs the three responses: the rig gets its end trigger, the track shot lets go of
    // the hips and the Player takes over from them. The single tick that follows lets both
    // animators act on their triggers.
    world.FindAsset<Signal>("onHoopReached")->Raise();
    world.Tick();
    EXPECT_EQ(rig.CurrentState(), "End");
    EXPECT_FALSE(Get<VirtualCamera>("TrackCamera").follow);
    // Dunk also shows that the animator was switched on, as the scene loads it disabled.
    EXPECT_EQ(Get<Animator>("Player").CurrentState(), "Dunk");
    // The scene puts a Rigidbody on the hips only, so one on the Player was added by the
    // hand-over.
    EXPECT_NE(world.Find("Player")->GetComponent<Rigidbody>(), nullptr);
    // Child 0 is the hips, the Player's only child in the scene.
    EXPECT_EQ(Get<VirtualCamera>("EndCamera").follow.Get(), &world.Find("Player")->transform().GetChild(0));
}
