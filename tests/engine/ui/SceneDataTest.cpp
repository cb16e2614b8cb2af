/*
 * Loads a small menu from JSON and plays a tap on it, to show that a click wired purely in data
 * reaches its target. The test writes an asset list and a scene to the build folder, registers the
 * types, loads both files into a half-size world, checks the loaded fields, and then ticks through
 * the tap.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiTestWorld.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RegisterUiTypes.h"

using namespace Engine;
using namespace UiTest;

// A menu written as scene data: a canvas, a button whose click shows a panel, and a label.
TEST(UiSceneData, AButtonWiredInSceneDataRunsItsCalls) {
    std::filesystem::path folder = std::filesystem::path(DD_BINARY_DIR) / "ui-scene-test";
    std::filesystem::create_directories(folder);
    std::string font = std::string(DD_SOURCE_DIR) + "/content/fonts/DejaVuSans.ttf";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(folder / "assets.json")
        << R"({"assets": [{"id": "ui.font", "type": "Font", "path": ")" << font << R"("}]})";
    // The button's target is a path to a panel that comes later in the file and starts inactive,
    // so it has to be found despite both.
    std::ofstream(folder / "menu.json") << R"({
      "objects": [{
        "name": "Canvas",
        "components": [
          {"type": "RectTransform"},
          {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}
        ],
        "children": [
          {"name": "Play",
           "components": [
             {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
              "anchoredPosition": [0, 100], "sizeDelta": [400, 200]},
             {"type": "Image", "color": [0.2, 0.8, 0.2, 1]},
             {"type": "Button", "onClick": [{"target": "Canvas/Panel", "handler": "SetActive", "argument": true}]}
           ],
           "children": [{"name": "Label", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Text", "text": "Play", "font": "ui.font", "fontSize": 80, "alignment": "MiddleCenter"}
           ]}]},
          {"name": "Panel", "active": false, "components": [{"type": "RectTransform"}]}
        ]
      }]
    })";

    TypeRegistry registry;
    RegisterSceneTypes(registry);
    RegisterUiTypes(registry);
    // Half the reference resolution: the button's 340 to 740 by 100 to 300 units become 170 to 370
    // by 50 to 150 pixels.
    UiWorld ui(540, 960);
    SceneLoader loader(ui.world, registry);
    // Loaded before the scene, whose label refers to the font by its id.
    loader.LoadAssets(folder / "assets.json");
    std::vector<GameObject*> roots = loader.LoadScene(folder / "menu.json");
    ASSERT_EQ(roots.size(), 1u);
    Transform* play = roots[0]->transform().Find("Play");
    ASSERT_TRUE(play);
    Text* label = play->Find("Label")->gameObject().GetComponent<Text>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "Play");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(play->gameObject().GetComponent<RectTransform>()->AnchoredPosition(), Vector2(0, 100));

    ui.Script().Tap(ScriptTime::Frames(1), Vector2(270, 100));  // the button: x 170..370, y 50..150
    // One tick for the press and one for the release that completes the click.
    ui.world.Tick(2);
    EXPECT_TRUE(roots[0]->transform().Find("Panel")->gameObject().ActiveSelf());
    EXPECT_TRUE(loader.Unassigned().empty());
}
