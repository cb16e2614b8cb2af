// The gameplay components as scene data configures and wires them: a short run loaded from JSON
// through the type registry, with every field and handler named as a level file names it.
#include <filesystem>
#include <fstream>

#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RegisterAnimationTypes.h"
#include "engine/scene/Problem.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/Text.h"
#include "game/gameplay/BoardNumberController.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace GameplayTest;

namespace {

// The ids are the names the scene's reference fields use. With requestedItemsCount at 1, the
// single ball in the scene is enough to break the board, and totalJumpCount allows one jump.
const char* kAssets = R"({"assets": [
  {"id": "inputEnable", "type": "SharedBool", "InitialValue": true},
  {"id": "isGrounded", "type": "SharedBool"},
  {"id": "totalJumpCount", "type": "ConstInt", "Value": 1},
  {"id": "jumpForce", "type": "ConstVector3", "Value": [0, 5, 0]},
  {"id": "onJumpRequested", "type": "Signal"},
  {"id": "onItemCollected", "type": "ObjectSignal"},
  {"id": "collectedItemsCount", "type": "SharedInt"},
  {"id": "onObstacleHit", "type": "Signal"},
  {"id": "onGameOver", "type": "Signal"},
  {"id": "onGapEnter", "type": "Signal"},
  {"id": "onHoopReached", "type": "Signal"},
  {"id": "onEndLevelReached", "type": "Signal"},
  {"id": "requestedItemsCount", "type": "ConstInt", "Value": 1},
  {"id": "breakBoard", "type": "Signal"}
]})";

// References are written as an object name, a path such as Ball/Mesh, or object#component for a
// handler's target. In the onHoopReached response KillTween must stay ahead of SetPoints:
// SetPoints raises breakBoard, which schedules the delayed explosion, and a KillTween after it
// would cancel that. Slider, Lift, Spinner and Gap stand at x = 10, away from the runner, so that
// their fields are loaded without disturbing the run.
const char* kScene = R"({"objects": [
  {"name": "Track", "tag": "Track", "transform": {"position": [0, -0.5, 10]},
   "components": [{"type": "BoxCollider", "size": [4, 1, 40]}]},
  {"name": "Player", "tag": "Player", "transform": {"position": [0, 0.5, 0]},
   "components": [
     {"type": "BoxCollider"},
     {"type": "Rigidbody", "constraints": "FreezeRotation"},
     {"type": "PlayerJump", "forceDirection": "jumpForce", "playerRigidbody": "Player"},
     {"type": "PlayerItemCollector"}],
   "children": [
     {"name": "Feet", "tag": "Player", "transform": {"position": [0, -0.5, 0]},
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.8, 0.2, 0.8]},
                     {"type": "PlayerGroundDetection", "isGrounded": "isGrounded"}]}]},
  {"name": "Rules", "components": [
     {"type": "InputController", "totalJumpCount": "totalJumpCount", "inputEnable": "inputEnable",
      "onJumpRequested": "onJumpRequested"},
     {"type": "ItemManager", "collectedItemsCount": "collectedItemsCount", "onGameOver": "onGameOver"},
     {"type": "SignalListener", "signal": "onJumpRequested",
      "response": [{"target": "Player#PlayerJump", "handler": "JumpRequested"}]},
     {"type": "SharedBoolListener", "variable": "isGrounded",
      "response": [{"target": "Rules#InputController", "handler": "ResetJumpCount"}]},
     {"type": "ObjectSignalListener", "signal": "onItemCollected",
      "response": [{"target": "Rules#ItemManager", "handler": "AddItem"}]},
     {"type": "SignalListener", "signal": "onObstacleHit",
      "response": [{"target": "Rules#ItemManager", "handler": "LoseItem"}]},
     {"type": "SharedIntListener", "variable": "collectedItemsCount",
      "response": [{"target": "Counter#CounterBehavior", "handler": "SetCounterValue"}]},
     {"type": "SignalListener", "signal": "onHoopReached",
      "response": [{"target": "Slider#ObstacleHorizontalAnimator", "handler": "KillTween"},
                   {"target": "Board#BoardNumberController", "handler": "SetPoints"},
                   {"target": "Counter#CounterBehavior", "handler": "HidePanel"}]},
     {"type": "SignalListener", "signal": "breakBoard",
      "response": [{"target": "Hoop#HoopController", "handler": "ExplodeBoard"}]}]},
  {"name": "Ball", "tag": "Item", "transform": {"position": [0, 0.5, 3]},
   "components": [
     {"type": "SphereCollider", "isTrigger": true},
     {"type": "PropsAnimator", "Mesh": "Ball/Mesh", "Frequency": 90, "Amplitude": 0.1},
     {"type": "Item", "onItemCollected": "onItemCollected", "fxGlow": "Ball/Glow"}],
   "children": [{"name": "Mesh"}, {"name": "Glow", "components": [{"type": "ParticleSystem"}]}]},
  {"name": "Slider", "transform": {"position": [10, 0, 5]},
   "components": [{"type": "ObstacleHorizontalAnimator", "AnimationLength": 0.5, "Interval": 0.5}],
   "children": [{"name": "Obstacle_Bar", "components": [
     {"type": "BoxCollider"}, {"type": "Obstacle", "onObstacleHit": "onObstacleHit"}]}]},
  {"name": "Lift", "transform": {"position": [10, 0, 8]},
   "components": [{"type": "ObstacleVerticalAnimator", "MinimumHeight": 0.5, "MaximumHeight": 3}],
   "children": [{"name": "Obstacle_Bar"}]},
  {"name": "Spinner", "transform": {"position": [10, 0, 11]},
   "components": [{"type": "ObstacleRotatingAnimator", "Speed": 45}], "children": [{"name": "Mesh"}]},
  {"name": "Gap", "transform": {"position": [10, -2, 0]},
   "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "GapController", "onGapEnter": "onGapEnter"}]},
  {"name": "Hoop", "transform": {"position": [0, 0.5, 15]},
   "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 0.5]},
     {"type": "HoopController", "onHoopReached": "onHoopReached", "fullBoard": "Board",
      "boardPiecesParent": "Pieces", "boardPieces": ["Pieces/Piece"]}],
   "children": [{"name": "Ring", "transform": {"position": [0, 0, 1]},
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 0.5]},
                    {"type": "HoopRingController", "onEndLevelReached": "onEndLevelReached"}]}]},
  {"name": "Board", "transform": {"position": [0, 3, 20]},
   "components": [{"type": "BoardNumberController", "itemsCollected": "collectedItemsCount",
                   "requestedItemsCount": "requestedItemsCount", "breakBoard": "breakBoard"}],
   "children": [{"name": "Number_1", "components": [{"type": "Text", "text": "0"}]},
                {"name": "Number_2", "components": [{"type": "Text", "text": "0"}]}]},
  {"name": "Pieces", "active": false, "transform": {"position": [0, 3, 20]},
   "children": [{"name": "Piece",
                 "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]}]},
  {"name": "Counter", "components": [{"type": "CounterBehavior", "panelTransform": "Counter",
                                      "ballTextCount": "Counter/Label"}],
   "children": [{"name": "Label", "components": [{"type": "Text"}]}]}
]})";

// Loads JSON through the real loader and registry into the test world. Components come into being
// from their type names, so a type or field missing from the registration functions shows up here.
class SceneData : public GameplayWorld {
protected:
    SceneData() {
        RegisterSceneTypes(registry);
        RegisterPhysicsTypes(registry);
        RegisterAnimationTypes(registry);
        RegisterUiTypes(registry);
        RegisterGameplayTypes(registry);
        // A folder named after the running test keeps the files of different tests apart.
        folder = std::filesystem::path(DD_BINARY_DIR) / "gameplay-scene-data" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // An existing folder is not an error, so the tests can run again in the same build tree.
        std::filesystem::create_directories(folder);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the loader opens the path. Binary mode keeps the line ends as written.
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    // The required references the loaded files left unassigned, as "pointer: message".
    std::vector<std::string> Unassigned() const {
        std::vector<std::string> out;
        // Keeps just the pointer, in the loader's order, because the validation test compares the
        // whole list.
        for (const Problem& p : loader.Unassigned()) out.push_back(p.pointer);
        return out;
    }
    // The id must belong to an asset of type T that is already loaded, since the result is
    // dereferenced unchecked.
    template <class T>
    T& Asset(const char* id) {
        return *world.FindAsset<T>(id);
    }

    TypeRegistry registry;
    // Declared after the registry it is built on. The registry is still empty at that moment; the
    // constructor body fills it before a test loads anything.
    SceneLoader loader{world, registry};
    std::filesystem::path folder;
    std::vector<bool> grounded;
    // 0 stands for "not reached": ticks are counted from 1 by the time the listener can run.
    long long hoopFrame = 0;
};

}  // namespace

// One pass through the whole chain: the tap becomes a jump, the ball is collected and counted, the
// hoop copies the count to the board, and the met request breaks it. The links between components
// are listeners from the scene data; the test itself only taps, moves the player and watches.
TEST_F(SceneData, ALevelWiredInDataRunsFromTapToBrokenBoard) {
    // The tap comes in frame 10, when the player has had time to be reported as grounded.
    ScriptInput(ScriptedInput().Tap(ScriptTime::Frames(10), Vector2(200, 300)));
    // Assets come first because the scene's fields refer to them by id.
    loader.LoadAssets(Write("assets.json", kAssets));
    try {
        // A load error is turned into a test failure that carries the loader's own message.
        loader.LoadScene(Write("scene.json", kScene));
    } catch (const SceneLoadError& error) { FAIL() << error.what(); }
    // Only the labels' fonts are left out: nothing of the gameplay's own is unassigned.
    for (const Problem& p : loader.Unassigned()) EXPECT_NE(p.message.find("font"), std::string::npos) << p.ToString();

    // Added before the first frame, so that the first landing is recorded as well.
    Asset<SharedBool>("isGrounded").AddChangeListener([&](bool g) { grounded.push_back(g); });
    GameObject& player = *world.Find("Player");
    Asset<Signal>("onHoopReached").AddListener([&] { hoopFrame = world.time().FrameCount(); });
    // The character runs at 5 m/s along the track (its follower is not part of this test).
    for (int frame = 1; frame <= 180; ++frame) {
        // The frame runs before the move, so the position read below already holds the height
        // physics gave the player.
        world.Tick();
        Vector3 p = player.transform().Position();
        // Only z is driven, 0.1 per frame; x and y are put back as read, or the jump would be
        // lost. The run ends at z = 18, beyond the hoop at 15 but less than 50 frames after
        // reaching it, so the board is still whole when it is checked.
        player.transform().SetPosition({p.x, p.y, frame * 0.1f});
    }

    // The variable reports changes, so one entry stands for each switch: on the track, in the air,
    // on the track again. A second jump would add two more.
    EXPECT_EQ(grounded, (std::vector<bool>{true, false, true}));  // one jump, and down again
    // Collecting the ball hangs it under the player.
    EXPECT_EQ(world.Find("Ball")->transform().Parent(), &player.transform());
    EXPECT_EQ(Asset<SharedInt>("collectedItemsCount").Value(), 1);
    // The label gets its text through the SharedIntListener on the count, not from the item
    // manager directly.
    EXPECT_EQ(world.Find("Counter")->transform().Find("Label")->gameObject().GetComponent<Text>()->text, "1");
    // The wait below is computed from this frame, so the test stops here if the hoop was not
    // reached.
    ASSERT_GT(hoopFrame, 0);
    GameObject& board = *world.Find("Board");
    // A count of 1 is shown as 01, so the second label carries the 1.
    EXPECT_EQ(board.transform().Find("Number_2")->gameObject().GetComponent<Text>()->text, "1");
    EXPECT_EQ(board.GetComponent<BoardNumberController>()->Points, 1);
    EXPECT_TRUE(board.ActiveSelf());  // the board breaks one second after the hoop
    // Waits out the rest of the 50 frames, which are one second. If the hoop was reached in frame
    // 145, for example, 15 frames remain after frame 180.
    world.Tick(static_cast<int>(hoopFrame + 50 - world.time().FrameCount()));
    EXPECT_FALSE(board.ActiveSelf());
    EXPECT_TRUE(world.Find("Pieces")->ActiveSelf());
}

// Loads one of each component with no fields at all and compares what the loader reports. The
// object is inactive and no frame is run, so the components are not put to work without their
// references.
TEST_F(SceneData, RequiredReferencesLeftOutAreReportedForValidation) {
    loader.LoadScene(Write("bare.json", R"({"objects": [{"name": "Bare", "active": false, "components": [
        {"type": "InputController"}, {"type": "PlayerJump"}, {"type": "PlayerGroundDetection"},
        {"type": "Item"}, {"type": "ItemManager"}, {"type": "PlayerItemCollector"},
        {"type": "CounterBehavior"}, {"type": "PropsAnimator"}, {"type": "Obstacle"},
        {"type": "GapController"}, {"type": "ObstacleHorizontalAnimator"}, {"type": "ObstacleVerticalAnimator"},
        {"type": "ObstacleRotatingAnimator"}, {"type": "HoopController"}, {"type": "HoopRingController"},
        {"type": "BoardNumberController"}, {"type": "GameManager"}]}]})"));
    std::vector<std::string> expected;
    // Builds the JSON pointers the loader reports. The number is the component's place in the list
    // above, counted from 0, so adding or moving a component there shifts the numbers below.
    auto at = [&](int component, std::vector<const char*> fields) {
        for (const char* field : fields)
            expected.push_back("/objects/0/components/" + std::to_string(component) + "/" + field);
    };
    at(0, {"totalJumpCount", "inputEnable", "onJumpRequested"});
    at(1, {"forceDirection", "playerRigidbody"});
    at(2, {"isGrounded"});
    at(3, {"onItemCollected", "fxGlow"});
    at(4, {"collectedItemsCount", "onGameOver"});
    // Number 5, PlayerItemCollector, is skipped because it reports nothing; so are 10 to 12, the
    // three animators.
    at(6, {"panelTransform", "ballTextCount"});
    at(7, {"Mesh"});
    at(8, {"onObstacleHit"});
    at(9, {"onGapEnter"});
    // boardPieces is not expected here: a list left out is not reported as an unassigned
    // reference.
    at(13, {"onHoopReached", "fullBoard", "boardPiecesParent"});
    at(14, {"onEndLevelReached"});
    at(15, {"itemsCollected", "requestedItemsCount", "breakBoard"});
    at(16, {"RequestNextLevel", "RequestReloadLevel", "gameState"});
    // Whole lists are compared, so an extra report or a different order fails just as a missing
    // one does.
    EXPECT_EQ(Unassigned(), expected);
}
