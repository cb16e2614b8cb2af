/*
 * Checks a label component that writes a prefix, a space and the current level number into a Text,
 * and can clear it when the level ends. The fixture connects the component's fields by name, then
 * the tests change the shared level or the hide flag and call ShowLabel or HideLabel directly. No
 * frame has to run, since both calls write the text at once. The last two tests take one reference
 * away each: without the level an error text appears, without the label the call throws.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/ui/UpdateLabelBehaviour.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using TestSupport::SetField;

namespace {

struct LevelLabel : ::testing::Test {
    World world{TestSupport::QuietWorld()};
    SharedInt levelPlaying;
    ConstBool hideAtEnd;
    GameObject& object = world.CreateObject("LevelLabel");
    Text& text = world.CreateObject("Text", &object.transform()).AddComponent<Text>();
    UpdateLabelBehaviour& label = object.AddComponent<UpdateLabelBehaviour>();

    // The wiring is done here and not in a constructor because ASSERT_TRUE returns from the
    // function on failure, which GoogleTest allows only in void functions.
    void SetUp() override {
        text.SetText("scene text");
        ASSERT_TRUE(SetField(label, "label", Handle<Text>(text)));
        ASSERT_TRUE(SetField(label, "isToHideAtLevelEnd", AssetRef<ConstBool>(&hideAtEnd)));
        ASSERT_TRUE(SetField(label, "levelPlaying", AssetRef<SharedInt>(&levelPlaying)));
    }
};

}  // namespace

TEST_F(LevelLabel, ShowsThePrefixASpaceAndTheNumber) {
    struct Case {
        const char* prefix;  // nullptr: the default
        int level;
        std::string shown;
    } cases[] = {{nullptr, 7, "level 7"}, {nullptr, 12, "level 12"}, {"", 7, " 7"}, {"Stage", 105, "Stage 105"}};
    // All cases use the same component, and a prefix stays once it is set. The cases with the
    // default therefore have to come first: after "Stage", a nullptr case would show "Stage 7".
    for (const Case& c : cases) {
        if (c.prefix) { ASSERT_TRUE(SetField(label, "prependLabel", std::string(c.prefix))); }
        levelPlaying.SetValue(c.level);
        label.ShowLabel();
        EXPECT_EQ(text.text, c.shown);
    }
}

TEST_F(LevelLabel, HidingClearsTheLabelOnlyWhenConfiguredAndShowingWritesItAgain) {
    levelPlaying.SetValue(3);
    label.ShowLabel();
    hideAtEnd.value = false;
    label.HideLabel();
    EXPECT_EQ(text.text, "level 3");
    // The flag is read at the call, and hiding empties the text instead of switching the object
    // off.
    hideAtEnd.value = true;
    label.HideLabel();
    EXPECT_EQ(text.text, "");
    label.ShowLabel();
    EXPECT_EQ(text.text, "level 3");
}

TEST_F(LevelLabel, WithoutTheLevelVariableItLogsAndShowsTheErrorText) {
    ASSERT_TRUE(SetField(label, "levelPlaying", AssetRef<SharedInt>()));
    label.ShowLabel();
    EXPECT_EQ(text.text, "Error:nullRef");
    EXPECT_TRUE(world.log().Contains("levelPlaying is not connected", LogLevel::Error));
    // The message also names the object, so a broken one can be found in the scene.
    EXPECT_TRUE(world.log().Contains("LevelLabel", LogLevel::Error));
}

// Here there is no text to write an error into, so the call throws instead.
TEST_F(LevelLabel, AMissingLabelIsAConfigurationError) {
    ASSERT_TRUE(SetField(label, "label", Handle<Text>()));
    EXPECT_THROW(label.ShowLabel(), NullReferenceError);
}
