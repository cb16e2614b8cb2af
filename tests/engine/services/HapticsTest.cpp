/*
 * Drives DesktopHaptics through its play, stop and switch calls and reads back the requests it
 * recorded, so the checks need no real motor. A fresh DesktopHaptics is switched off, so
 * SetHapticsActive(true) has to come before anything is recorded. After that, play and stop calls
 * add a HapticRequest, which the tests read through Last, Requests and Count. The final test
 * instead installs the device services into a World and checks the concrete types and file paths
 * that come out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "TempDir.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/DesktopHaptics.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/Settings.h"
#include "tests/support/TestWorld.h"

using Engine::ContinuousHaptic;
using Engine::DesktopHaptics;
using Engine::HapticKind;
using Engine::HapticRequest;

TEST(Haptics, OutputStartsOffAndIgnoresEveryRequestUntilSwitchedOn) {
    DesktopHaptics haptics;
    EXPECT_FALSE(haptics.HapticsActive());
    haptics.PlayHaptic(HapticKind::HeavyImpact);
    haptics.PlayContinuous(0.5f, 0.5f, 1);
    haptics.StopContinuous();
    EXPECT_EQ(haptics.Count(), 0);
    // Last gives null until something has been recorded, so a caller has to check it before
    // dereferencing.
    EXPECT_EQ(haptics.Last(), nullptr);
}

TEST(Haptics, EveryKindReachesTheDeviceUnderItsName) {
    const std::pair<HapticKind, const char*> kinds[] = {
        {HapticKind::Selection, "Selection"},     {HapticKind::Success, "Success"},
        {HapticKind::Warning, "Warning"},         {HapticKind::Failure, "Failure"},
        {HapticKind::LightImpact, "LightImpact"}, {HapticKind::MediumImpact, "MediumImpact"},
        {HapticKind::HeavyImpact, "HeavyImpact"}, {HapticKind::RigidImpact, "RigidImpact"},
        {HapticKind::SoftImpact, "SoftImpact"},
    };
    DesktopHaptics haptics;
    haptics.SetHapticsActive(true);
    for (const auto& [kind, name] : kinds) {
        haptics.PlayHaptic(kind);
        ASSERT_NE(haptics.Last(), nullptr);
        EXPECT_EQ(haptics.Last()->type, HapticRequest::Type::OneShot);
        EXPECT_EQ(haptics.Last()->kind, kind);
        EXPECT_STREQ(Engine::HapticKindName(kind), name);
        EXPECT_EQ(Engine::Describe(*haptics.Last()), name);
    }
    // One request for each of the nine rows. Nothing here walks the enum, so a new kind has to be
    // added to the table by hand.
    EXPECT_EQ(haptics.Count(), 9);
}

TEST(Haptics, ContinuousValuesAreClampedBeforeTheyReachTheDevice) {
    // NaN compares false with every number, so a clamp made of plain comparisons can let it
    // through; the third case pins it to 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        ContinuousHaptic asked, played;
    };
    // Intensity and sharpness are held to 0..1 and the duration to 0..kMaxContinuousSeconds, so
    // {-1, 2, -3} is played as {0, 1, 0}.
    const Case cases[] = {
        {{0.2f, 0.75f, 1}, {0.2f, 0.75f, 1}},
        {{-1, 2, -3}, {0, 1, 0}},
        {{nan, nan, nan}, {0, 0, 0}},
        {{1, 0, inf}, {1, 0, DesktopHaptics::kMaxContinuousSeconds}},
    };
    DesktopHaptics haptics;
    haptics.SetHapticsActive(true);
    for (const Case& c : cases) {
        haptics.PlayContinuous(c.asked.intensity, c.asked.sharpness, c.asked.duration);
        ASSERT_EQ(haptics.Last()->type, HapticRequest::Type::Continuous);
        EXPECT_EQ(haptics.Last()->continuous, c.played);
    }
    EXPECT_EQ(Engine::Describe(haptics.Requests().front()), "continuous 0.20 / 0.75 for 1.00 s");
}

TEST(Haptics, ContinuousRunsForItsDurationUntilStoppedOrSwitchedOff) {
    using namespace std::chrono_literals;
    DesktopHaptics haptics;
    haptics.SetHapticsActive(true);
    haptics.PlayContinuous(0.2f, 0.75f, 1);
    // Taking the start from the recorded request lets the test ask about chosen moments instead of
    // sleeping: 900 ms is inside the one second, 1100 ms is past it.
    auto started = haptics.Last()->at;
    EXPECT_TRUE(haptics.ContinuousRunning(started + 900ms));
    EXPECT_FALSE(haptics.ContinuousRunning(started + 1100ms));

    haptics.StopContinuous();
    EXPECT_EQ(haptics.Last()->type, HapticRequest::Type::Stop);
    EXPECT_FALSE(haptics.ContinuousRunning(started));

    haptics.PlayContinuous(0.2f, 0.75f, 5);
    haptics.SetHapticsActive(false);  // switching off stops the motor
    EXPECT_EQ(haptics.Last()->type, HapticRequest::Type::Stop);
    EXPECT_FALSE(haptics.ContinuousRunning());
    haptics.SetHapticsActive(false);  // already off: nothing more reaches the device
    // The four are play, stop, play, and the stop caused by the first switch-off.
    EXPECT_EQ(haptics.Count(), 4);
}

TEST(Haptics, KeepsTheRecentRequestsAndCountsThemAll) {
    DesktopHaptics haptics;
    haptics.SetHapticsActive(true);
    // The first ten requests are Warning and the rest Success, so the front is Success only if the
    // ten oldest were the ones dropped.
    for (size_t i = 0; i < DesktopHaptics::kKeep + 10; ++i)
        haptics.PlayHaptic(i < 10 ? HapticKind::Warning : HapticKind::Success);
    EXPECT_EQ(haptics.Requests().size(), DesktopHaptics::kKeep);
    EXPECT_EQ(haptics.Count(), static_cast<long long>(DesktopHaptics::kKeep + 10));
    EXPECT_EQ(haptics.Requests().front().kind, HapticKind::Success);
}

TEST(DeviceServices, InstallsEveryServiceOverOneDataFolder) {
    TempDir dir;
    Engine::World world(TestSupport::QuietWorld());
    Engine::AddDeviceServices(world, dir.path());
    EXPECT_EQ(world.Get<Engine::Settings>().File(), dir / "settings.db");
    // The service is registered under its interface, and the pointer cast gives null if another
    // implementation was installed.
    EXPECT_NE(dynamic_cast<DesktopHaptics*>(&world.Get<Engine::Haptics>()), nullptr);
    ASSERT_NE(Engine::Analytics::Instance(world), nullptr);
    EXPECT_EQ(Engine::Analytics::Instance(world)->Outbox(), dir / "analytics-outbox.jsonl");
}
