// The end panel and the level label as scene data configures and wires them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/data/Signal.h"
#include "engine/scene/Problem.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/Text.h"
#include "game/ui/RegisterGameUiTypes.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Loads JSON written by each test through the real scene loader. Members are initialised before
// the constructor body, so the loader exists before the types are registered; registration must
// therefore be complete before the first load.
struct GameUiSceneData : ::testing::Test {
    GameUiSceneData() {
        RegisterSceneTypes(registry);
        RegisterUiTypes(registry);
        RegisterGameUiTypes(registry);
        // Each test gets a folder named after itself, so tests cannot overwrite each other's
        // files, even when they run in parallel.
        folder = std::filesystem::path(DD_BINARY_DIR) / "game-ui-scene-data" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed to the loader. Binary mode keeps line ends as written.
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }

    World world{TestSupport::QuietWorld({.frameTime = 0.1})};
    TypeRegistry registry;
    SceneLoader loader{world, registry};
    std::filesystem::path folder;
};

}  // namespace

TEST_F(GameUiSceneData, TheLevelCycleSignalsDriveTheLabelAndTheEndPanel) {
    // Assets are loaded first because the scene refers to them by id. The true gameState makes the
    // panel choose the win screen, and the 0.5 s delay sets how long it waits.
    loader.LoadAssets(Write("assets.json", R"({"assets": [
      {"id": "gameState", "type": "SharedBool", "InitialValue": true},
      {"id": "delay", "type": "ConstFloat", "Value": 0.5},
      {"id": "hide", "type": "ConstBool", "Value": true},
      {"id": "levelsPlayed", "type": "SharedInt", "InitialValue": 4},
      {"id": "OnGameplayStart", "type": "Signal"},
      {"id": "OnLevelWin", "type": "Signal"},
      {"id": "OnActivateWinScreen", "type": "Signal"},
      {"id": "OnActivateLoseScreen", "type": "Signal"}]})"));
    // References take several forms: an asset id such as "gameState", an object path such as
    // "Hud/Label", and "Hud#EndPanelBehaviour" for one component on an object. The label's path
    // names a child that appears later in the same text. OnLevelWin has two responses, so one
    // raise both hides the label and starts the panel's delay.
    loader.LoadScene(Write("scene.json", R"({"objects": [
      {"name": "Hud", "components": [
        {"type": "UpdateLabelBehaviour", "prependLabel": "Level", "label": "Hud/Label",
         "isToHideAtLevelEnd": "hide", "levelPlaying": "levelsPlayed"},
        {"type": "EndPanelBehaviour", "gameState": "gameState", "delayToShowEndPanel": "delay",
         "OnActivateWinScreen": "OnActivateWinScreen", "OnActivateLoseScreen": "OnActivateLoseScreen"},
        {"type": "SignalListener", "signal": "OnGameplayStart",
         "response": [{"target": "Hud#UpdateLabelBehaviour", "handler": "ShowLabel"}]},
        {"type": "SignalListener", "signal": "OnLevelWin",
         "response": [{"target": "Hud#UpdateLabelBehaviour", "handler": "HideLabel"},
                      {"target": "Hud#EndPanelBehaviour", "handler": "ShowPanel"}]}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})"));
    int winScreens = 0;
    world.FindAsset<Signal>("OnActivateWinScreen")->AddListener([&] { ++winScreens; });
    Text& label = *world.Find("Hud")->transform().Find("Label")->gameObject().GetComponent<Text>();

    world.Tick();
    world.FindAsset<Signal>("OnGameplayStart")->Raise();
    // The prefix "Level" and the shared count 4 are joined with a space.
    EXPECT_EQ(label.text, "Level 4");
    world.FindAsset<Signal>("OnLevelWin")->Raise();
    // Hiding shows as an empty text, with the "hide" asset set to true.
    EXPECT_EQ(label.text, "");
    // Six frames are 0.6 s, just past the delay, and the count of one also rules out a repeated
    // raise.
    world.Tick(6);
    EXPECT_EQ(winScreens, 1);
}

// Compares the whole list, so order matters and an extra entry fails too. Each entry is a path
// into the JSON: component 0 is the end panel and component 1 the label. The label's prependLabel
// and levelPlaying are also left out of the data, yet they are not expected in the report.
TEST_F(GameUiSceneData, RequiredReferencesLeftOutAreReportedForValidation) {
    loader.LoadScene(Write("bare.json", R"({"objects": [{"name": "Bare", "active": false, "components": [
        {"type": "EndPanelBehaviour"}, {"type": "UpdateLabelBehaviour"}]}]})"));
    std::vector<std::string> unassigned;
    for (const Problem& p : loader.Unassigned()) unassigned.push_back(p.pointer);
    EXPECT_EQ(unassigned, (std::vector<std::string>{
                              "/objects/0/components/0/gameState",
                              "/objects/0/components/0/delayToShowEndPanel",
                              "/objects/0/components/0/OnActivateWinScreen",
                              "/objects/0/components/0/OnActivateLoseScreen",
                              "/objects/0/components/1/label",
                              "/objects/0/components/1/isToHideAtLevelEnd",
                          }));
}
