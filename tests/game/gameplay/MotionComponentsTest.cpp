// The speed cap with its timed and open-ended overrides (real time, whatever the pause), the
// ping-pong bob on its curve and the constant spin.
#include "engine/render/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/gameplay/AutoRotator.h"
#include "game/gameplay/PingPongMover.h"
#include "game/gameplay/PropsAnimator.h"
#include "game/gameplay/RigidbodyVelocityLimiter.h"
#include "tests/game/gameplay/GameplayWorld.h"

using namespace GameplayTest;

namespace {

class VelocityLimiterTest : public GameplayWorld {
protected:
    VelocityLimiterTest() {
        GameObject& object = world.CreateObject("Body");
        object.AddComponent<SphereCollider>();
        body = &object.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        limiter = &object.AddComponent<RigidbodyVelocityLimiter>();
    }
    // Runs frames (one physics step each) until `seconds` of real time have passed.
    void Run(float seconds) { world.Tick(static_cast<int>(std::lround(seconds / Time::kFixedDeltaTime))); }

    Rigidbody* body = nullptr;
    RigidbodyVelocityLimiter* limiter = nullptr;
};

TEST_F(VelocityLimiterTest, AFasterBodyIsSlowedToTheCapInItsOwnDirectionAndOneAtTheCapIsLeftAlone) {
    struct Case {
        Vector3 velocity, expected;
    } cases[] = {
        {{0, 90, 120}, {0, 60, 80}},   // 150 under the default cap of 100
        {{0, 0, -100}, {0, 0, -100}},  // exactly at the cap
        {{30, 0, 40}, {30, 0, 40}},
    };
    for (const Case& c : cases) {
        body->SetVelocity(c.velocity);
        world.Tick();
        EXPECT_NEAR(glm::length(body->Velocity() - c.expected), 0, 1e-3f) << c.velocity.z;
    }
}

TEST_F(VelocityLimiterTest, TheCapFollowsItsOverridesOnRealTime) {
    struct Step {
        float at;      // real seconds since the first call
        float newMax;  // a timed override of 2 s (temporary) or an open-ended one
        bool temporary;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        float pausedScale;
        std::vector<std::pair<float, float>> caps;  // at real second, the cap in force
    } cases[] = {
        {"a timed override ends after 2 s", {{0, 5, true}}, 1, {{1.9f, 5}, {2.1f, 100}}},
        {"even while the game is paused", {{0, 5, true}}, 0, {{1.9f, 5}, {2.1f, 100}}},
        {"a second one replaces the first restore",
         {{0, 5, true}, {1, 8, true}},
         1,
         {{1.5f, 8}, {2.5f, 8}, {3.1f, 100}}},
        {"an open-ended one still ends at the pending restore",
         {{0, 5, true}, {0.5f, 20, false}},
         1,
         {{1.0f, 20}, {1.9f, 20}, {2.1f, 100}}},
    };
    for (Case& c : cases) {
        limiter->RestoreInitialLimit();
        world.time().SetTimeScale(c.pausedScale);
        float now = 0;
        size_t next = 0;
        for (auto [at, cap] : c.caps) {
            while (next < c.steps.size() && c.steps[next].at <= at) {
                Run(c.steps[next].at - now);
                now = c.steps[next].at;
                if (c.steps[next].temporary)
                    limiter->TemporarilyOverrideMaxVelocity(c.steps[next].newMax, 2);
                else
                    limiter->OverrideMaxVelocity(c.steps[next].newMax);
                ++next;
            }
            Run(at - now);
            now = at;
            EXPECT_EQ(limiter->CurrentMaxVelocity(), cap) << c.name << " at " << at << " s";
        }
        Run(2);  // let every restore of this case fire
    }
    world.time().SetTimeScale(1);
}

TEST_F(VelocityLimiterTest, WithoutABodyTheLimiterDoesNothing) {
    GameObject& bare = world.CreateObject("Bare");
    bare.AddComponent<RigidbodyVelocityLimiter>();
    world.Tick(2);  // no error at the boundary (checked in TearDown)
}

TEST(PingPongMoverTest, ALinearCurveAtSpeedOneIsAtTheTopAtOneSecondAndAtRestAtTwo) {
    World world{TestSupport::QuietWorld({.frameTime = 0.05})};
    GameObject& prop = world.CreateObject("Prop");
    prop.transform().SetPosition({2, 1, 3});
    auto& mover = prop.AddComponent<PingPongMover>();
    mover.easeCurve = AnimationCurve::Linear(0, 0, 1, 1);
    // t = 0.05 s per frame; the mover reads the game time since the world began.
    struct Case {
        int frame;
        float y;
    } cases[] = {{10, 1.25f}, {20, 1.5f}, {30, 1.25f}, {40, 1.0f}};
    int done = 0;
    for (const Case& c : cases) {
        world.Tick(c.frame - done);
        done = c.frame;
        EXPECT_NEAR(prop.transform().Position().y, c.y, 1e-4f) << c.frame;
        EXPECT_EQ(prop.transform().Position().x, 2);
        EXPECT_EQ(prop.transform().Position().z, 3);
    }
    mover.isReverse = true;
    world.Tick(20);  // t = 3: the top of the wave, downwards now
    EXPECT_NEAR(prop.transform().Position().y, 0.5f, 1e-4f);
}

// A decor piece far from its parent (a strip of decor, whose origin the camera sees) rests while
// its own place is out of sight; seen, or carried into sight by its parent, it is where the wave
// puts it at that moment.
TEST(PingPongMoverTest, ItRestsWhileItsOwnPlaceIsOutOfSightWhereverItsParentIs) {
    World world{TestSupport::QuietWorld({.frameTime = 0.05})};
    world.AddSystem<Screen>(400, 800);
    GameObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    camera.transform().SetPosition({0, 0, -10});  // looking along +z at the strip's origin
    GameObject& strip = world.CreateObject("Strip");
    strip.transform().SetPosition({0, 0, 20});
    GameObject& kite = world.CreateObject("Kite", &strip.transform());
    kite.transform().SetLocalPosition({40, 1, 0});  // 53 degrees off the view's axis
    auto& mover = kite.AddComponent<PingPongMover>();
    mover.easeCurve = AnimationCurve::Linear(0, 0, 1, 1);
    auto waveY = [&] {  // speed 1, magnitude 0.5, from y = 1
        float t = world.time().TimeSinceStart();
        return 1 + 0.5f * (1 - std::abs(std::fmod(t, 2.0f) - 1));
    };
    world.Tick(8);
    EXPECT_EQ(kite.transform().Position().y, 1) << "out of sight";
    camera.transform().SetRotation(Math::LookRotation(kite.transform().Position() - Vector3(0, 0, -10)));
    world.Tick();
    EXPECT_NEAR(kite.transform().Position().y, waveY(), 1e-5f) << "seen";
    camera.transform().SetRotation(Quaternion(1, 0, 0, 0));
    world.Tick(5);
    float rested = kite.transform().Position().y;
    world.Tick(3);
    EXPECT_EQ(kite.transform().Position().y, rested) << "out of sight again";
    strip.transform().SetPosition({-40, 0, 20});  // carries the kite to the view's axis
    world.Tick();
    EXPECT_NEAR(kite.transform().Position().y, waveY(), 1e-5f) << "carried into sight";
    EXPECT_EQ(kite.transform().Position().x, 40) << "back over its own place";
}

// Balls of different rates bob in the same frames, each on its own sine of the game clock.
TEST(PropsAnimatorTest, EachBallBobsByItsOwnFrequencyAndAmplitudeInTheSameFrame) {
    World world{TestSupport::QuietWorld({.frameTime = 0.05})};
    struct Ball {
        float frequency, amplitude, x;
        Transform* mesh = nullptr;
    } balls[] = {{90, 0.2f, 0}, {180, 0.1f, 2}, {90, 0.3f, 4}, {45, 0.2f, 6}};
    for (Ball& ball : balls) {
        GameObject& object = world.CreateObject("Ball");
        object.transform().SetPosition({ball.x, 1, 0});
        ball.mesh = &world.CreateObject("Mesh", &object.transform()).transform();
        auto& props = object.AddComponent<PropsAnimator>();
        props.Mesh = *ball.mesh;
        props.Frequency = ball.frequency;
        props.Amplitude = ball.amplitude;
    }
    for (int frame : {1, 7, 13}) {
        world.Tick(frame == 1 ? 1 : 6);
        float t = world.time().TimeSinceStart();
        for (const Ball& ball : balls)
            EXPECT_NEAR(ball.mesh->Position().y, 1 + std::sin(t * ball.frequency * Math::kDegToRad) * ball.amplitude,
                        1e-5f)
                << "frame " << frame << ", " << ball.frequency << " degrees a second";
    }
}

TEST(AutoRotatorTest, ItSpinsAboutItsOwnAxesBySpeedTimesFrameTime) {
    World world{TestSupport::QuietWorld({.frameTime = 0.1})};
    GameObject& ring = world.CreateObject("Ring");
    ring.transform().SetEulerAngles({90, 0, 0});  // lying flat: its own y is the world's z
    auto& rotator = ring.AddComponent<AutoRotator>();
    rotator.Speed = Vector3(0, 90, 0);
    world.Tick(10);  // 90 degrees per second for one second
    Quaternion expected = Math::Euler(90, 0, 0) * Math::AngleAxis(90, Math::kUp);
    EXPECT_LT(Math::Angle(ring.transform().Rotation(), expected), 0.01f);
    rotator.Speed = Vector3(0, -180, 0);  // a new rate takes effect at the next frame
    world.Tick(5);
    EXPECT_LT(Math::Angle(ring.transform().Rotation(), Math::Euler(90, 0, 0)), 0.01f);
}

// The turn is made on the local rotation, frame after frame: under a turned parent it is still
// about the object's own axes, and many frames' products stay a unit rotation of the right angle.
TEST(AutoRotatorTest, UnderATurnedParentItSpinsAboutItsOwnAxesForManyFrames) {
    World world{TestSupport::QuietWorld({.frameTime = 0.02})};
    GameObject& stand = world.CreateObject("Stand");
    stand.transform().SetEulerAngles({0, 40, 25});
    GameObject& ring = world.CreateObject("Ring", &stand.transform());
    ring.transform().SetLocalRotation(Math::Euler(90, 0, 0));
    ring.AddComponent<AutoRotator>().Speed = Vector3(0, 7, 0);
    world.Tick(20000);  // 400 s: 2,800 degrees, 280 past 7 full turns
    Quaternion expected = Math::Euler(0, 40, 25) * Math::Euler(90, 0, 0) * Math::AngleAxis(280, Math::kUp);
    EXPECT_LT(Math::Angle(ring.transform().Rotation(), expected), 0.05f);
    EXPECT_NEAR(glm::length(ring.transform().LocalRotation()), 1.0f, 1e-5f);
}

}  // namespace
