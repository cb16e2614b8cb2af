#pragma once
// A quiet world with a fixed frame time for the utility components' tests; errors that the
// engine catches at a callback boundary fail the test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"

namespace UtilityTest {

using namespace Engine;

class UtilityWorld : public ::testing::Test {
protected:
    explicit UtilityWorld(double frameSeconds = 0.1) : world(Options(frameSeconds)) {}
    void TearDown() override {
        for (const LogLine& line : world.log().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    static WorldOptions Options(double frameSeconds) {
        WorldOptions options;
        options.clock = std::make_unique<FixedStepClock>(frameSeconds);
        options.logToConsole = false;
        return options;
    }

    World world;
    // A host for routines.
    struct Host : Script<Host> {};
    Host& host = world.CreateObject("Host").AddComponent<Host>();
};

}  // namespace UtilityTest
