// One-shot and continuous haptics through the desktop backend, which records every request that
// reaches the device.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/services/DesktopHaptics.h"
#include "game/ui/HapticsVibration.h"
#include "game/ui/VibrationBehaviour.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using TestSupport::SetField;

namespace {

using Request = HapticRequest::Type;

// The fixture puts both vibration components on one object, points the setting at a SharedBool it
// owns and ticks once, so each test starts with components that are ready and a device with no
// requests. Tests flip hapticsOn, call the operations directly and compare the device's latest
// request, its request count and the world's log. One table of one-shot operations serves the
// tests with haptics on, off and at different log levels.
struct Vibrations : ::testing::Test {
    Vibrations() {
        EXPECT_TRUE(SetField(vibration, "vibrationStatus", AssetRef<SharedBool>(&hapticsOn)));
        world.Tick();  // before the first frame: the device output goes on, the selection finds its sibling
    }
    // Every one-shot operation with the kind it plays.
    struct OneShot {
        // Printed with a failed check, to tell which operation of the loop it was.
        const char* what;
        std::function<void()> play;
        HapticKind kind;
    };
    // No two entries share a kind. A shot that sent nothing would leave the previous entry's kind
    // as the last request, so comparing kinds in a loop catches it. The lambdas capture the
    // fixture, so the list must not outlive the test.
    std::vector<OneShot> OneShots() {
        return {
            {"Light", [this] { vibration.Light(); }, HapticKind::LightImpact},
            {"Soft", [this] { vibration.Soft(); }, HapticKind::SoftImpact},
            {"Medium", [this] { vibration.Medium(); }, HapticKind::MediumImpact},
            {"Heavy", [this] { vibration.Heavy(); }, HapticKind::HeavyImpact},
            {"Success", [this] { vibration.Success(); }, HapticKind::Success},
            {"Failure", [this] { vibration.Failure(); }, HapticKind::Failure},
            {"Custom Warning", [this] { vibration.Custom(HapticKind::Warning); }, HapticKind::Warning},
            {"Custom RigidImpact", [this] { vibration.Custom(HapticKind::RigidImpact); }, HapticKind::RigidImpact},
            {"Selection", [this] { selection.Selection(); }, HapticKind::Selection},
        };
    }

    World world{TestSupport::QuietWorld()};
    DesktopHaptics& haptics =
        static_cast<DesktopHaptics&>(world.SetSystem<Haptics>(std::make_unique<DesktopHaptics>()));
    // The component refers to this object rather than to a fixed value, so a test can set it after
    // the constructor has wired it.
    SharedBool hapticsOn;
    GameObject& object = world.CreateObject("Feedback");
    VibrationBehaviour& vibration = object.AddComponent<VibrationBehaviour>();
    HapticsVibration& selection = object.AddComponent<HapticsVibration>();
};

}  // namespace

TEST_F(Vibrations, TheDeviceOutputGoesOnBeforeTheFirstFrameWhateverThePlayersSetting) {
    // A world of its own, because the fixture's constructor has already ticked the shared one and
    // the state before the first frame would be gone there.
    World fresh{TestSupport::QuietWorld()};
    Haptics& device = fresh.SetSystem<Haptics>(std::make_unique<DesktopHaptics>());
    SharedBool off;
    VibrationBehaviour& behaviour = fresh.CreateObject("Feedback").AddComponent<VibrationBehaviour>();
    SetField(behaviour, "vibrationStatus", AssetRef<SharedBool>(&off));
    EXPECT_FALSE(device.HapticsActive());
    fresh.Tick();
    EXPECT_TRUE(device.HapticsActive());
}

TEST_F(Vibrations, WithHapticsOnEachOperationPlaysItsKindAndLogsIt) {
    hapticsOn.SetValue(true);
    // The log line is written only at this level; the checks below read the newest line after each
    // shot, for example "Vibration Warning".
    world.log().SetConsoleLevel(LogLevel::Debug);
    for (const OneShot& shot : OneShots()) {
        shot.play();
        // Last gives null while nothing has been recorded, so this must stop the test before the
        // pointer is read.
        ASSERT_NE(haptics.Last(), nullptr) << shot.what;
        EXPECT_EQ(haptics.Last()->type, Request::OneShot) << shot.what;
        EXPECT_EQ(haptics.Last()->kind, shot.kind) << shot.what;
        EXPECT_EQ(world.log().Lines().back().text, std::string("Vibration ") + HapticKindName(shot.kind)) << shot.what;
        EXPECT_EQ(world.log().Lines().back().level, LogLevel::Debug) << "one a ball: off the console by default";
    }
    // Nine operations with one request each: none plays twice.
    EXPECT_EQ(haptics.Count(), 9);
}

// One a ball: below the console level the line is not even built (the run's log stays as it
// would print), and the haptic plays all the same.
TEST_F(Vibrations, AboveTheDebugLevelOneShotsPlayWithoutALogLine) {
    hapticsOn.SetValue(true);
    for (LogLevel level : {LogLevel::Info, LogLevel::Warning}) {
        world.log().SetConsoleLevel(level);
        // Counted again for each level, so the comparison covers only the nine shots of this pass.
        size_t lines = world.log().Lines().size();
        for (const OneShot& shot : OneShots()) {
            shot.play();
            ASSERT_NE(haptics.Last(), nullptr) << shot.what;
            EXPECT_EQ(haptics.Last()->kind, shot.kind) << shot.what;
        }
        EXPECT_EQ(world.log().Lines().size(), lines);
    }
    // Two levels times nine shots.
    EXPECT_EQ(haptics.Count(), 18);
}

// The setting gates the one-shots alone: with it off they leave neither a request nor a log line,
// while starting and stopping a loop still reach the device.
TEST_F(Vibrations, WithHapticsOffOneShotsAreSilentButTheContinuousHapticPlays) {
    hapticsOn.SetValue(false);
    size_t lines = world.log().Lines().size();
    for (const OneShot& shot : OneShots()) shot.play();
    EXPECT_EQ(haptics.Count(), 0);
    EXPECT_EQ(world.log().Lines().size(), lines);

    struct Case {
        const char* what;
        std::function<void()> play;
        Request type;
        ContinuousHaptic continuous;
    };
    // Run in order against the last request. CustomLoop's three arguments land in the request in
    // the order given, StartLoop without arguments uses 0.2, 0.75 and a duration of 1, and a stop
    // carries a default ContinuousHaptic.
    const Case cases[] = {
        {"StartLoop with the defaults", [&] { vibration.StartLoop(); }, Request::Continuous, {0.2f, 0.75f, 1}},
        {"CustomLoop", [&] { vibration.CustomLoop(0.9f, 0.1f, 2.5f); }, Request::Continuous, {0.9f, 0.1f, 2.5f}},
        {"StopLoop", [&] { vibration.StopLoop(); }, Request::Stop, {}},
    };
    for (const Case& c : cases) {
        c.play();
        ASSERT_NE(haptics.Last(), nullptr) << c.what;
        EXPECT_EQ(haptics.Last()->type, c.type) << c.what;
        EXPECT_EQ(haptics.Last()->continuous, c.continuous) << c.what;
    }
}

// One component has no setting assigned, the other no VibrationBehaviour on its object. Both throw
// instead of staying silent, and the count of 0 shows that they throw before anything reaches the
// device.
TEST_F(Vibrations, AMissingSettingOrSiblingStopsTheOperation) {
    GameObject& bare = world.CreateObject("Bare");
    VibrationBehaviour& unwired = bare.AddComponent<VibrationBehaviour>();
    HapticsVibration& lonely = world.CreateObject("Lonely").AddComponent<HapticsVibration>();
    // Gives the new components their first frame, so the throws come from what is missing and not
    // from a lookup that has yet to run.
    world.Tick();
    EXPECT_THROW(unwired.Light(), NullReferenceError);
    EXPECT_THROW(lonely.Selection(), NullReferenceError);
    EXPECT_EQ(haptics.Count(), 0);
}
