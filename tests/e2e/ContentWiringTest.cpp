// `dunkdash validate --wiring` over the shipped content: the character's wiring is written once,
// in the player template that every level places.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    return lines;
}

TEST(ContentWiring, TheJumpIsWiredOnceInThePlayerTemplate) {
    E2E::RunResult run = E2E::Run(std::string("validate --wiring ") + DD_SOURCE_DIR "/content");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> jump =
        LinesStartingWith(run.output, "onJumpRequested \u2192 Player/Character/hips#PlayerJump.JumpRequested  (");
    ASSERT_EQ(jump.size(), 1u) << run.output;
    EXPECT_NE(jump[0].find("content/templates/player.json:"), std::string::npos) << jump[0];
    EXPECT_EQ(LinesStartingWith(run.output, "OnLevelFail \u2192 Player#PlayerController.SetEnabled(false)").size(), 1u);
}

}  // namespace
