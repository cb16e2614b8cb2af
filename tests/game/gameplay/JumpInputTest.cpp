/*
 * Checks the way from a press to a jump, first in parts and then as a whole. The controller turns
 * presses into jump requests while input is on and the allowance lasts, the jump component changes
 * the body's velocity, and ground contacts set a flag whose change gives the allowance back.
 * Scripted taps name the frame in which they begin, so tests compare the frames of the requests
 * with the frames of the taps. OneTap finally joins these parts through signals and lets physics
 * carry the character.
 */
#include <map>

#include "game/gameplay/InputController.h"
#include "game/gameplay/PlayerGroundDetection.h"
#include "game/gameplay/PlayerJump.h"
#include "tests/game/gameplay/GameplayWorld.h"
#include "tests/support/TestWorld.h"

using namespace GameplayTest;

namespace {

// Holds the assets that connect the components, and builders for a controller and a jumping body.
// The script must be installed separately, through ScriptInput.
class JumpInput : public GameplayWorld {
protected:
    // An InputController with `total` jumps, input on, its requests journalled.
    InputController& Controller(int total) {
        totalJumpCount.value = total;
        inputEnable.SetInitialValue(true);
        InputController& controller = world.CreateObject("Input").AddComponent<InputController>();
        Set(controller, "totalJumpCount", AssetRef<ConstInt>(&totalJumpCount));
        Set(controller, "inputEnable", AssetRef<SharedBool>(&inputEnable));
        Set(controller, "onJumpRequested", AssetRef<Signal>(&jumpRequested));
        return controller;
    }

    // A character box with a body of `mass` moving at `velocity`, and a PlayerJump of `force` on it.
    PlayerJump& Jumper(ConstVector3& force, float mass, const Vector3& velocity) {
        // Placed high up with nothing beneath it, so no contact alters the velocity given.
        GameObject& player = Box("Player", {0, 10, 0}, Vector3(1), "Player");
        Rigidbody& body = player.AddComponent<Rigidbody>();
        body.SetMass(mass);
        body.SetVelocity(velocity);
        PlayerJump& jump = player.AddComponent<PlayerJump>();
        Set(jump, "forceDirection", AssetRef<ConstVector3>(&force));
        Set(jump, "playerRigidbody", Handle<Rigidbody>(body));
        return jump;
    }

    ConstInt& totalJumpCount = NewAsset<ConstInt>();
    SharedBool& inputEnable = NewAsset<SharedBool>();
    Signal& jumpRequested = NewAsset<Signal>();
    // Must come after `jumpRequested`, which its constructor subscribes to.
    Raises requests{world, jumpRequested};
};

}  // namespace

TEST_F(JumpInput, PressesAreAcceptedWithinTheAllowanceBetweenResets) {
    // Before the frame given, the test resets the count or switches input; taps are at frames.
    enum Action { ResetGrounded, ResetAirborne, InputOff, InputOn };
    // `taps`, the keys of `before` and `accepted` are all frame numbers. In the first case, with
    // two jumps allowed, taps 2 and 4 use them up, 6 is refused, and the reset before frame 8 lets
    // 9 through. In the last case four refused presses in a row leave no debt: one reset is enough
    // for the tap at 12.
    struct Case {
        const char* name;
        int total;
        std::vector<long long> taps;
        std::map<long long, Action> before;
        std::vector<long long> accepted;
    } cases[] = {
        {"third press refused, reset gives it back", 2, {2, 4, 6, 9}, {{8, ResetGrounded}}, {2, 4, 9}},
        {"no allowance", 0, {2, 4, 6}, {}, {}},
        {"leaving the ground keeps the count", 1, {2, 4, 6}, {{3, ResetAirborne}}, {2}},
        {"presses while input is off are not counted", 1, {2, 4, 7, 9}, {{1, InputOff}, {6, InputOn}}, {7}},
        {"the count has no clamp", 1, {2, 4, 6, 8, 10, 12}, {{11, ResetGrounded}}, {2, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case starts the frame count again, which the scripted frame numbers
        // rely on.
        World local(TestSupport::QuietWorld());
        ConstInt total;
        total.value = c.total;
        SharedBool enabled;
        enabled.SetInitialValue(true);
        Signal requested;
        Raises raised{local, requested};
        ScriptedInput script;
        for (long long frame : c.taps) script.Tap(ScriptTime::Frames(frame), Vector2(270, 480));
        local.AddSystem<Input>(std::make_unique<ScriptedInput>(std::move(script)));
        InputController& controller = local.CreateObject("Input").AddComponent<InputController>();
        Set(controller, "totalJumpCount", AssetRef<ConstInt>(&total));
        Set(controller, "inputEnable", AssetRef<SharedBool>(&enabled));
        Set(controller, "onJumpRequested", AssetRef<Signal>(&requested));
        // The first Tick is frame 1, so an action listed for a frame is applied just before the
        // Tick that runs it. Fourteen frames leave room after the last tap, at 12, for a late
        // request to show.
        for (long long frame = 1; frame <= 14; ++frame) {
            if (auto found = c.before.find(frame); found != c.before.end()) {
                switch (found->second) {
                    case ResetGrounded: controller.ResetJumpCount(true); break;
                    case ResetAirborne: controller.ResetJumpCount(false); break;
                    case InputOff: enabled.SetValue(false); break;
                    case InputOn: enabled.SetValue(true); break;
                }
            }
            local.Tick();
        }
        EXPECT_EQ(raised.frames, c.accepted);
    }
}

TEST_F(JumpInput, AHeldPressCountsOnceInTheFrameItBegan) {
    // The press lasts far beyond its first frame and the allowance of 5 is not used up, so a
    // request repeated while holding would appear in the journal.
    ScriptInput(ScriptedInput().Hold(ScriptTime::Frames(3), Vector2(100, 100), ScriptTime::Frames(20)));
    Controller(5);
    world.Tick(30);
    EXPECT_EQ(requests.frames, std::vector<long long>{3});
}

TEST_F(JumpInput, AJumpAddsItsVelocityChangeWhateverTheMassAndTheMotion) {
    ConstVector3& force = NewAsset<ConstVector3>();
    force.value = {0.5f, 8, 0};
    struct Case {
        float mass;
        Vector3 velocity;
        Vector3 after;
    } cases[] = {
        {1, {0, -3, 0}, {0.5f, 5, 0}},     // falling: the fall weakens the jump
        {80, {0, -3, 0}, {0.5f, 5, 0}},    // mass does not matter
        {0.2f, {1, 2, 4}, {1.5f, 10, 4}},  // rising: the jump adds to the rise
    };
    for (const Case& c : cases) {
        PlayerJump& jump = Jumper(force, c.mass, c.velocity);
        Rigidbody& body = *jump.GetComponent<Rigidbody>();
        // No frame runs between the request and the reading, so gravity adds nothing. The change
        // is the force value itself: -3 + 8 = 5 upwards. Were it divided by mass like an impulse,
        // the body of 80 would gain only 0.1.
        jump.JumpRequested();
        Vector3 v = body.Velocity();
        EXPECT_NEAR(v.x, c.after.x, 1e-4f) << c.mass;
        EXPECT_NEAR(v.y, c.after.y, 1e-4f) << c.mass;
        EXPECT_NEAR(v.z, c.after.z, 1e-4f) << c.mass;
        world.Destroy(jump.gameObject());
    }
}

TEST_F(JumpInput, AfterTheEndOfJumpsARiseStopsAndRequestsNeitherLiftNorAnswer) {
    ConstVector3& force = NewAsset<ConstVector3>();
    force.value = {0, 7, 0};
    struct Case {
        Vector3 velocity;
        Vector3 after;
    } cases[] = {
        {{0, 5, 6}, {0, 0, 6}},    // rising: the rise stops, the run goes on
        {{0, -3, 6}, {0, -3, 6}},  // falling: the fall goes on
    };
    for (const Case& c : cases) {
        PlayerJump& jump = Jumper(force, 1, c.velocity);
        Rigidbody& body = *jump.GetComponent<Rigidbody>();
        int answers = 0;
        EventList<> onJump;
        onJump.Add([&] { ++answers; });
        Set(jump, "onJump", onJump);
        jump.JumpRequested();
        EXPECT_EQ(answers, 1);
        // The first request has changed the velocity, so it is put back before the jumps are
        // ended.
        body.SetVelocity(c.velocity);

        jump.EndJumps();
        EXPECT_FALSE(jump.IsEnabled());
        EXPECT_EQ(body.Velocity(), c.after);
        // Called directly on the disabled component, so the refusal has to come from JumpRequested
        // itself and not from a listener being removed.
        jump.JumpRequested();
        EXPECT_EQ(body.Velocity(), c.after);
        EXPECT_EQ(answers, 1);
        world.Destroy(jump.gameObject());
    }
}

namespace {

// A character sensor (a kinematic body with a trigger box) moved by hand over pieces of track.
class Grounding : public GameplayWorld {
protected:
    Grounding() {
        isGrounded.SetInitialValue(false);
        isGrounded.AddChangeListener([this](bool value) { changes.push_back(value); });
        // Mover builds a solid box; as a trigger the sensor reports contacts without being a solid
        // obstacle.
        sensor.GetComponent<BoxCollider>()->SetTrigger(true);
        Set(sensor.AddComponent<PlayerGroundDetection>(), "isGrounded", AssetRef<SharedBool>(&isGrounded));
    }

    SharedBool& isGrounded = NewAsset<SharedBool>();
    std::vector<bool> changes;
    GameObject& sensor = Mover("Feet", "Player", {0, 5, 0}, {0.8f, 0.2f, 0.8f});
};

}  // namespace

TEST_F(Grounding, TrackContactsSetTheFlagWithoutCountingOverlaps) {
    Box("TrackA", {0, -0.5f, 0}, {4, 1, 4}, "Track");
    Box("TrackB", {3, -0.5f, 0}, {4, 1, 4}, "Track");  // overlaps A over x in [1, 2]
    Box("Wall", {-10, 0, 0}, {1, 4, 4});
    struct Step {
        Vector3 at;
        bool grounded;
    } steps[] = {
        {{0, 5, 0}, false},    // in the air
        {{-10, 0, 0}, false},  // an untagged collider is not ground
        {{0, 0, 0}, true},     // on A
        {{1.5f, 0, 0}, true},  // on A and B: entering B changes nothing
        {{4, 0, 0}, false},    // left A while still on B
        {{4, 5, 0}, false},    // leaving B too writes nothing
        {{0, 0, 0}, true},    {{0, 5, 0}, false},
    };
    for (const Step& s : steps) {
        MoveTo(sensor, s.at);
        EXPECT_EQ(isGrounded.Value(), s.grounded) << s.at.x << "," << s.at.y;
    }
    // Eight steps give only four entries, because the listener hears changes: entering B while
    // already grounded and leaving B while already cleared add none.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Grounding, TheFlagKeepsTheAssetValueUntilTheFirstContact) {
    // Setting the initial value does not reach the change listener, so `changes` is still empty
    // here.
    isGrounded.SetInitialValue(true);
    world.Tick(10);
    EXPECT_TRUE(isGrounded.Value());
    Box("Track", {0, -0.5f, 0}, {4, 1, 4}, "Track");
    MoveTo(sensor, {0, 0, 0});
    MoveTo(sensor, {0, 5, 0});
    EXPECT_FALSE(isGrounded.Value());
    // Touching the track finds the flag already true, so leaving it is the only change.
    EXPECT_EQ(changes, std::vector<bool>{false});
}

namespace {

// The road of one tap, wired as the game scene wires it: a dynamic character with feet on a
// track, InputController -> PlayerJump, and the grounded flag's change -> ResetJumpCount.
class OneTap : public JumpInput {
protected:
    void Build(ScriptedInput script, int total) {
        ScriptInput(std::move(script));
        Box("Track", {0, -0.5f, 0}, {20, 1, 20}, "Track");
        GameObject& player = Box("Player", {0, 0.5f, 0}, Vector3(1), "Player");
        body = &player.AddComponent<Rigidbody>();
        // Keeps the character upright, so the feet stay beneath it.
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        // The feet are a child centred on the track's surface, 0.1 above and below it, so they
        // touch while the character stands and leave as soon as it rises.
        GameObject& feet = Box("Feet", {0, 0, 0}, {0.8f, 0.2f, 0.8f}, "Player", true, &player.transform());
        Set(feet.AddComponent<PlayerGroundDetection>(), "isGrounded", AssetRef<SharedBool>(&isGrounded));

        force.value = {0, 5, 0};
        PlayerJump& jump = player.AddComponent<PlayerJump>();
        Set(jump, "forceDirection", AssetRef<ConstVector3>(&force));
        Set(jump, "playerRigidbody", Handle<Rigidbody>(*body));
        InputController& controller = Controller(total);
        // The components belong to the world, so the references captured here outlive this method.
        jumpRequested.AddListener([&jump] { jump.JumpRequested(); });
        isGrounded.AddChangeListener([this, &controller](bool grounded) {
            groundedFrames.push_back({world.time().FrameCount(), grounded});
            controller.ResetJumpCount(grounded);
        });
    }

    SharedBool& isGrounded = NewAsset<SharedBool>();
    ConstVector3& force = NewAsset<ConstVector3>();
    Rigidbody* body = nullptr;
    std::vector<std::pair<long long, bool>> groundedFrames;
};

}  // namespace

TEST_F(OneTap, ATapLiftsTheCharacterAndLandingGivesTheJumpBack) {
    // Taps: on the ground, in the air (refused with a total of 1), after landing.
    Build(ScriptedInput()
              .Tap(ScriptTime::Frames(10), Vector2(200, 300))
              .Tap(ScriptTime::Frames(30), Vector2(200, 300))
              .Tap(ScriptTime::Frames(90), Vector2(200, 300)),
          1);
    // At 5 m/s up the flight takes 2 * 5 / 9.81, about 1.02 s or 51 frames. A jump at frame 10
    // thus lands near frame 61: after the tap at 30, which is refused, and before the one at 90.
    // The run ends at frame 100, while the second jump is still rising, so no further landing is
    // recorded.
    float highest = 0;
    for (int i = 0; i < 100; ++i) {
        world.Tick();
        highest = std::max(highest, body->transform().Position().y);
    }
    EXPECT_EQ(requests.frames, (std::vector<long long>{10, 90}));
    ASSERT_EQ(groundedFrames.size(), 4u);  // down on the first step, up, down, and up at the second jump
    EXPECT_TRUE(groundedFrames[0].second);
    EXPECT_FALSE(groundedFrames[1].second);
    EXPECT_GE(groundedFrames[1].first, 10);
    EXPECT_TRUE(groundedFrames[2].second);
    EXPECT_LT(groundedFrames[2].first, 90);
    EXPECT_FALSE(groundedFrames[3].second);
    // 5 m/s up under 9.81 m/s^2 peaks about 1.27 m above the start.
    EXPECT_NEAR(highest, 0.5f + 1.27f, 0.1f);
}

TEST_F(OneTap, RollingOffTheEdgeKeepsTheWholeAllowance) {
    Build(ScriptedInput().Tap(ScriptTime::Frames(40), Vector2(200, 300)).Tap(ScriptTime::Frames(45), Vector2(200, 300)),
          2);
    world.Tick(5);
    ASSERT_TRUE(isGrounded.Value());
    body->SetVelocity({0, 0, 0});
    // The track ends at z = 10 and the character's box now begins at 11.5, so neither body nor
    // feet touch it.
    body->transform().SetPosition({0, 0.5f, 12});  // past the track's edge, without a jump
    world.Tick(10);
    ASSERT_FALSE(isGrounded.Value());
    // Brings the run to frame 50, past both taps. Leaving the ground has used up no jump, so both
    // are accepted in the air with a total of 2.
    world.Tick(35);
    EXPECT_EQ(requests.frames, (std::vector<long long>{40, 45}));
}
