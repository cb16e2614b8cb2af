#pragma once
// A quiet world with a fixed frame time for the utility components' tests; errors that the
// engine catches at a callback boundary fail the test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace UtilityTest {

using namespace Engine;

class UtilityWorld : public ::testing::Test, protected TestSupport::TestWorld {
protected:
    explicit UtilityWorld(double frameSeconds = 0.1) : TestWorld({.frameTime = frameSeconds}) {}
    void TearDown() override {
        for (const LogLine& line : world.log().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    // A host for routines.
    struct Host : Script<Host> {};
    Host& host = world.CreateObject("Host").AddComponent<Host>();
};

}  // namespace UtilityTest
