#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "UiTestWorld.h"

using namespace Engine;
using namespace UiTest;

namespace {

// The jump control of a runner: counts every press of the primary pointer.
struct JumpCounter : Script<JumpCounter> {
    int jumps = 0;
    void Update() override { jumps += world().Get<Input>().PointerDown(); }
};

}  // namespace

// A scripted input file plays a headless run: a pause button in the top right corner, taps on
// the play field and on the button, and a swipe.
TEST(ScriptedRun, AnInputFileDrivesAHeadlessWorld) {
    std::string path = std::string(DD_BINARY_DIR) + "/scripted_run_input.txt";
    {
        std::ofstream file(path);
        file << "# taps on the play field\n"
                "0.5s tap 50% 30%\n"
                "1s   tap 50% 30%\n"
                "# the pause button, 120 x 120 at the top right, 40 in from the edges\n"
                "90f  tap 980 1820\n"
                "2s   drag 50% 20% 50% 60% 0.25s\n";
    }
    UiWorld ui(1080, 1920);
    ui.input.SetSource(std::make_unique<ScriptedInput>(ScriptedInput::Load(path)));
    std::remove(path.c_str());
    Canvas& canvas = ui.MakeCanvas();
    Button& pause = ui.MakeButton(canvas, "pause", {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {120, 120}});
    Counter clicks;
    clicks.Attach(pause.onClick);
    JumpCounter& jumps = ui.world.CreateObject("player").AddComponent<JumpCounter>();

    ui.world.Tick(60 * 3);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(jumps.jumps, 4) << "every press counts, the one on the pause button too";
    EXPECT_TRUE(static_cast<ScriptedInput&>(ui.input.Source()).Finished());
}
