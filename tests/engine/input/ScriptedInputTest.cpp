/*
 * Checks scripted gestures, built in C++ or parsed from text, by playing them through a real Input
 * system and comparing the touches of each frame. Times in frames name a frame counted from 1, and
 * times in seconds are converted by the length of a frame. The parser tests go the other way: they
 * feed in bad text, files and paths, and check the line number and wording of the error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <SDL_scancode.h>

#include "InputTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using namespace InputTest;
using Strings = std::vector<std::string>;

namespace {

// Plays `script` for `frames` frames on a 1000 x 2000 screen and lists every touch of every frame as
// "frame|id:Phase@x,y".
Strings Play(ScriptedInput script, int frames, double step = 1.0 / 60.0) {
    World world{TestSupport::QuietWorld({.frameTime = step})};
    // The script is moved into a source that Input owns, so each call plays a script from its
    // beginning and the caller's copy is used up.
    Input& input = world.AddSystem<Input>(std::make_unique<ScriptedInput>(std::move(script)));
    // Percent coordinates resolve against this size: "50% 25%" becomes 500, 500.
    input.SetScreenSize({1000, 2000});
    Strings out;
    for (int f = 1; f <= frames; ++f) {
        world.Tick();
        for (const std::string& s : Describe(input)) out.push_back(std::to_string(f) + "|" + s);
    }
    return out;
}

}  // namespace

TEST(ScriptedInput, TapHoldAndDragLandOnTheFramesTheyName) {
    std::string text =
        "# a comment line, then blank lines\n"
        "\n"
        "2f tap 100 200        # a tap is lifted in the next frame\n"
        "0.05s hold 50% 25% 2f # 0.05 s is frame 3 at 60 frames a second\n"
        "5f drag 0 0 300 600 3f\n";
    // In frame 3 the tap's ended touch still occupies id 0, so the hold gets 1. By frame 5 id 0 is
    // free again and goes to the drag, which covers a third of its way per frame and reaches its
    // end point as it lifts.
    EXPECT_EQ(
        Play(ScriptedInput::Parse(text), 9),
        (Strings{"2|0:Began@100,200", "3|0:Ended@100,200", "3|1:Began@500,500", "4|1:Stationary@500,500",
                 "5|1:Ended@500,500", "5|0:Began@0,0", "6|0:Moved@100,200", "7|0:Moved@200,400", "8|0:Ended@300,600"}));
}

TEST(ScriptedInput, SecondsAreRealTimeFromTheFrameTheGestureBegan) {
    ScriptedInput script;
    // 0.1 s is two frames, so it begins in frame 2. 0.2 s is four more, so it lifts in frame 6.
    script.Hold(ScriptTime::Seconds(0.1), Vector2(1, 1), ScriptTime::Seconds(0.2));  // frames of 0.05 s
    EXPECT_EQ(Play(std::move(script), 7, 0.05), (Strings{"2|0:Began@1,1", "3|0:Stationary@1,1", "4|0:Stationary@1,1",
                                                         "5|0:Stationary@1,1", "6|0:Ended@1,1"}));
}

TEST(ScriptedInput, OverlappingGesturesAreSeparateFingersInScriptOrder) {
    ScriptedInput script;
    // Both begin in frame 1, and the ids follow the order in which the gestures were added.
    script.Hold(ScriptTime::Frames(1), Vector2(1, 1), ScriptTime::Frames(2)).Tap(ScriptTime::Frames(1), Vector2(2, 2));
    EXPECT_EQ(Play(std::move(script), 3),
              (Strings{"1|0:Began@1,1", "1|1:Began@2,2", "2|0:Stationary@1,1", "2|1:Ended@2,2", "3|0:Ended@1,1"}));
}

TEST(ScriptedInput, ReportsAMalformedLineWithItsNumber) {
    // `line` counts from 1 and includes blank and comment lines. `says` need only be a part of the
    // message.
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"1s tap 1 2\nsoon tap 1 2\n", 2, "expected a start time such as 1.5s or 90f, got 'soon'"},
        {"\n\n1s tapp 1 2", 3, "unknown gesture 'tapp' (known: tap, hold, drag, key)"},
        {"1s tap 1", 1, "'tap' takes X Y, got 1 values"},
        {"# ok\n1s hold 1 2", 2, "'hold' takes X Y DURATION, got 2 values"},
        {"1s drag 1 2 3 4 5 6s", 1, "'drag' takes X0 Y0 X1 Y1 DURATION, got 6 values"},
        {"1s hold 1 2 forever", 1, "expected a duration such as 1.5s or 90f, got 'forever'"},
        {"1s tap 1 x2", 1, "expected a coordinate in pixels or percent such as 540 or 50%, got 'x2'"},
        {"1s tap 1 nan", 1, "got 'nan'"},
        {"-1s tap 1 2", 1, "got '-1s'"},
        {"2.5f tap 1 2", 1, "got '2.5f'"},
        {"3s", 1, "expected a start time and a gesture"},
        {"1s key", 1, "'key' takes a key name, got 0 values"},
        {"1s key Esc", 1, "unknown key 'Esc'"},
        // Beyond what plays: too large for the frame counter, or for a float on the screen.
        {"99999999999999999999f tap 0 0", 1,
         "expected a start time of at most 1000000000f, got '99999999999999999999f'"},
        {"1e300s tap 0 0", 1, "expected a start time of at most 1000000000s"},
        {"1s hold 1 2 1000000001f", 1, "expected a duration of at most 1000000000f"},
        {"1s tap 1e300 0", 1, "expected a coordinate between -1000000 and 1000000, got '1e300'"},
        {"1s drag 0 0 0 -2000000 1s", 1, "got '-2000000'"},
        {"1s tap 1e39% 5", 1, "expected a coordinate between -10000% and 10000%, got '1e39%'"},
    };
    for (const Case& c : cases) {
        // Names the script text in any failure below, since all cases run through the same checks.
        SCOPED_TRACE(c.text);
        try {
            ScriptedInput::Parse(c.text, "taps.txt");
            // Reached only when Parse accepts the text. Without it a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ScriptedInputError& error) {
            EXPECT_EQ(error.Line(), c.line);
            std::string what = error.what();
            // Finding the prefix at position 0 means the message starts with it: the name passed
            // to Parse, then the line.
            EXPECT_EQ(what.rfind("taps.txt:" + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST(ScriptedInput, LoadsAFileAndNamesItInErrors) {
    std::string path = std::string(DD_BINARY_DIR) + "/scripted_input_test.txt";
    {
        // The inner block closes the stream, so the text is written out before Load opens the
        // file.
        std::ofstream file(path);
        file << "1f tap 10 10\n2f hold 10 10\n";
    }
    try {
        ScriptedInput::Load(path);
        ADD_FAILURE() << "no error";
    } catch (const ScriptedInputError& error) {
        EXPECT_EQ(error.Line(), 2);
        EXPECT_EQ(std::string(error.what()).rfind(path + ":2: ", 0), 0u) << error.what();
    }
    {
        // Opening for output empties the old file, so only the corrected script is left.
        std::ofstream file(path);
        file << "1f tap 10 10\n2f hold 10 10 1f\n";
    }
    EXPECT_EQ(ScriptedInput::Load(path).GestureCount(), 2);
    std::remove(path.c_str());
    // With the file removed, a path that cannot be opened gives the same error type as a malformed
    // line.
    EXPECT_THROW(ScriptedInput::Load(path), ScriptedInputError);
}

TEST(ScriptedInput, AFolderIsNotAScript) {
    try {
        // On some platforms a folder opens like a file and then yields no text, which would look
        // like a valid script without gestures.
        ScriptedInput::Load(DD_BINARY_DIR);
        ADD_FAILURE() << "a folder played as an empty script";
    } catch (const ScriptedInputError& error) {
        EXPECT_EQ(error.Line(), 0);
        EXPECT_NE(std::string(error.what()).find("is a folder"), std::string::npos) << error.what();
    }
}

TEST(ScriptedInput, TheLargestTimesAndCoordinatesStillPlay) {
    // These values sit exactly on the limits that the malformed cases exceed, so the limits
    // themselves are allowed. The script is parsed and counted, not ticked.
    ScriptedInput script = ScriptedInput::Parse("1000000000f tap -1000000 10000%\n1000000000s hold 1 1 1000000000f\n");
    EXPECT_EQ(script.GestureCount(), 2);
}

TEST(ScriptedInput, IsFinishedOnceEveryGestureIsLifted) {
    World world{TestSupport::QuietWorld()};
    auto source = std::make_unique<ScriptedInput>(ScriptedInput::Parse("1f tap 1 1\n2f hold 1 1 2f\n"));
    // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
    // reference stays good while Input keeps the source.
    ScriptedInput& script = *source;
    world.AddSystem<Input>(std::move(source));
    world.Tick(3);
    // The hold begins in frame 2 for two frames, so after three ticks it is still down. The fourth
    // lifts it.
    EXPECT_FALSE(script.Finished());
    world.Tick();
    EXPECT_TRUE(script.Finished());
}

TEST(ScriptedInput, KeysGoDownInTheFrameTheyNameAndOnlyThen) {
    World world{TestSupport::QuietWorld()};
    auto source = std::make_unique<ScriptedInput>(
        ScriptedInput::Parse("2f key Escape\n3f key ac_back # the Android back key\n3f tap 1 1\n"));
    ScriptedInput& script = *source;
    Input& input = world.AddSystem<Input>(std::move(source));
    std::vector<std::pair<bool, bool>> seen;  // Escape, back, per frame
    for (int f = 1; f <= 4; ++f) {
        world.Tick();
        seen.push_back({input.KeyDown(SDL_SCANCODE_ESCAPE), input.KeyDown(SDL_SCANCODE_AC_BACK)});
    }
    // Each key counts as down for one frame only, and a key needs no duration in the script.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, false}, {true, false}, {false, true}, {false, false}}));
    // The tap of frame 3 is lifted in frame 4, so the script finishes with the last of these
    // ticks.
    EXPECT_TRUE(script.Finished());

    input.SetEnabled(false);  // switched off: keys are hidden like pointers
    // Replaces the source that `script` refers to, so that reference is not used again. The next
    // tick is the world's fifth, the frame this key names.
    input.SetSource(std::make_unique<ScriptedInput>(ScriptedInput().Key(ScriptTime::Frames(5), SDL_SCANCODE_ESCAPE)));
    world.Tick();
    EXPECT_FALSE(input.KeyDown(SDL_SCANCODE_ESCAPE));
}
