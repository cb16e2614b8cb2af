// Following a track in a world: start-up, the end behaviours, facing, the owner's offset, and the
// player controller driven by the frame.
#include <gtest/gtest.h>

#include "TrackFixtures.h"
#include "engine/core/World.h"
#include "game/track/PlayerController.h"
#include "game/track/TrackFollow.h"
#include "game/track/TrackInfo.h"
#include "tests/support/TestWorld.h"

using namespace TrackTest;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::World;
using Tarvex::TrackBuilder::FollowBehaviour;
using Tarvex::TrackBuilder::TrackFollow;
using Tarvex::TrackBuilder::TrackInfo;

namespace {

// Compares axis by axis, so a failure shows which one is off; the tolerance covers float rounding
// in rotations and table lookups.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A track owner and a player in one world, without a PlayerController, so the follower moves only
// when a test calls Move or adds one. The world has to be declared first, because the references
// below it are initialised from it in order.
struct TrackFollowing : ::testing::Test {
    World world{TestSupport::QuietWorld()};
    GameObject& owner = world.CreateObject("Track");
    TrackInfo& info = owner.AddComponent<TrackInfo>();
    GameObject& player = world.CreateObject("Player");
    TrackFollow& follow = player.AddComponent<TrackFollow>();

    TrackFollowing() {
        info.Track = Track(Vector3(0));  // z from 0 to 2
        follow.TrackInfo = info;
    }
    Vector3 Position() const { return player.transform().Position(); }
    Vector3 Forward() const { return player.transform().Forward(); }
    // Runs start-up without anything moving the follower.
    void Begin() { world.Tick(); }
};

}  // namespace

TEST_F(TrackFollowing, StartUpRebuildsTheTableAtTheFollowersResolutionAndTakesItsLength) {
    // This has to be set before the first Tick, because start-up builds the table at the
    // resolution it finds then.
    follow.EvaluationResolution = 64;
    Begin();
    EXPECT_EQ(info.Track.LUT.size(), 64u);  // the follower measures the owner's track, not a copy
    EXPECT_EQ(follow.MaxDistance(), info.Track.LUT.back().Distance);
    EXPECT_EQ(follow.Distance(), 0);
    EXPECT_EQ(Position(), Vector3(0));  // not moved until the first Move
}

TEST_F(TrackFollowing, TheDefaultResolutionGivesALengthJustShortOfTheCurve) {
    Begin();
    // With 1024 samples the last one is at time 1023/1024. The curve ends with a velocity of 1.5,
    // so the length is about 1.5 / 1024 = 0.00147 short of 2.
    EXPECT_NEAR(follow.MaxDistance(), 1.99853f, 1e-5f);
}

TEST_F(TrackFollowing, APlayerRunsAtSpeedTimesFrameTimeAndStopsAtTheLastSampleWithClamp) {
    player.AddComponent<PlayerController>();  // Speed 3: 0.05 a frame of 1/60 s
    // 39 frames of 0.05 make 1.95, so the first Tick runs start-up and already makes the first
    // move.
    world.Tick(39);
    EXPECT_NEAR(follow.Distance(), 1.95f, 1e-4f);
    EXPECT_LT(Position().z, 1.96f);
    world.Tick();  // 0.667 s: the end
    // Frame 40 would reach 2.0, past the measured 1.99853, so the distance is clamped and the
    // player stands on the last sample, just before the end anchor.
    EXPECT_EQ(follow.Distance(), follow.MaxDistance());
    Vector3 end = info.Track.EvaluateTime(1023.0f / 1024);
    EXPECT_EQ(Position(), end);
    EXPECT_LT(end.z, 2);
    world.Tick(10);
    EXPECT_EQ(Position(), end);
}

TEST_F(TrackFollowing, EndBehavioursBoundTheDistance) {
    struct Case {
        FollowBehaviour behaviour;
        std::vector<float> moves;
        float distance;  // after the moves; < 0 means "the track's length"
    };
    // Warp shifts the sum by one track length: 1.9 + 0.2 - 1.99853 = 0.10147, and backwards 0.1 -
    // 0.3 + 1.99853 = 1.79853.
    const Case cases[] = {
        {FollowBehaviour::Clamp, {-0.5f}, 0},
        {FollowBehaviour::Clamp, {5}, -1},
        {FollowBehaviour::Clamp, {1, -0.25f}, 0.75f},
        {FollowBehaviour::Warp, {1.9f, 0.2f}, 0.10147f},
        {FollowBehaviour::Warp, {0.1f, -0.3f}, 1.79853f},
        {static_cast<FollowBehaviour>(2), {0.5f, 0.25f}, 0.75f},  // no behaviour: the sum as it is
    };
    for (const Case& c : cases) {
        // Each case gets its own world, because the distance adds up over the moves and has to
        // begin at 0.
        World w{TestSupport::QuietWorld()};
        TrackInfo& owner = w.CreateObject("Track").AddComponent<TrackInfo>();
        owner.Track = Track(Vector3(0));
        TrackFollow& f = w.CreateObject("Player").AddComponent<TrackFollow>();
        f.TrackInfo = owner;
        f.Behaviour = c.behaviour;
        w.Tick();
        for (float move : c.moves) f.Move(move);
        float expected = c.distance < 0 ? f.MaxDistance() : c.distance;
        EXPECT_NEAR(f.Distance(), expected, 1e-5f) << static_cast<int>(c.behaviour) << " last move " << c.moves.back();
        ExpectNear(f.transform().Position(), owner.Track.EvaluateTime(owner.Track.GetTimeFromDistance(f.Distance())));
    }
}

TEST_F(TrackFollowing, WithoutAnEndBehaviourADistancePastTheEndIsAnIndexErrorOfTheTrack) {
    follow.Behaviour = static_cast<FollowBehaviour>(2);
    Begin();
    // 2.5 lies past the table, so the time becomes 2.5 / 1.99853, about 1.25, where the track has
    // no segment. The new distance is stored before the position is looked up, so it stays 2.5
    // after the throw.
    EXPECT_THROW(follow.Move(2.5f), Engine::IndexError);
    EXPECT_EQ(follow.Distance(), 2.5f);
}

TEST_F(TrackFollowing, LookForwardFacesTheTravelAndFacesPlusZBeforeTheFirstMove) {
    follow.LookForward = true;
    follow.Behaviour = FollowBehaviour::Warp;
    Begin();
    // The player is turned away first, so facing +z afterwards proves that Move wrote the
    // rotation.
    player.transform().SetRotation(Engine::Math::Euler(0, 90, 0));
    follow.Move(0);  // nothing moved yet: world +z
    ExpectNear(Forward(), Vector3(0, 0, 1));

    follow.Move(1.9f);
    ExpectNear(Forward(), Vector3(0, 0, 1));
    follow.Move(0.2f);  // wraps: from near the end straight back to near the start
    ExpectNear(Forward(), Vector3(0, 0, -1));

    follow.Rotation = Vector3(0, 90, 0);  // a fixed offset on top of the facing
    follow.Move(0.3f);
    ExpectNear(Forward(), Vector3(1, 0, 0));
    // The second move gives the same facing: with LookForward the rotation is built anew from the
    // travel direction plus the offset, and the 90 degrees do not add up.
    follow.Move(0.3f);
    ExpectNear(Forward(), Vector3(1, 0, 0));
}

// At the clamped end of the road, and in paused frames, Move changes nothing: the follower keeps
// facing the way it went instead of turning to world +z (which swung the runner round at the goal).
TEST_F(TrackFollowing, AFollowerThatStandsStillKeepsFacingTheWayItLastWent) {
    struct Case {
        const char* name;
        float lastMove;  // after running 3 m along the curve
        float standingMove;
    } cases[] = {{"clamped at the end", 1000.0f, 0.5f}, {"a paused frame", 0.5f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w{TestSupport::QuietWorld()};
        GameObject& trackOwner = w.CreateObject("Track");
        auto& trackInfo = trackOwner.AddComponent<TrackInfo>();
        trackInfo.Track = CurvedTrack(4, 21);
        GameObject& runner = w.CreateObject("Player");
        auto& follower = runner.AddComponent<TrackFollow>();
        follower.TrackInfo = trackInfo;
        follower.LookForward = true;
        follower.Rotation = Vector3(0, 10, 0);  // the fixed offset stays fixed too
        w.Tick();
        follower.Move(3);
        // The 1000 is clamped to the end, so each later 0.5 is clamped to the same place and gives
        // no direction to face; in the paused case the moves of 0 do the same.
        follower.Move(c.lastMove);
        Quaternion facing = runner.transform().Rotation();
        // Without a real turn the checks below would prove nothing, because falling back to world
        // +z plus the offset would give this same rotation.
        ASSERT_GT(Engine::Math::Angle(facing, Engine::Math::Euler(0, 10, 0)), 5.0f) << "the curve turned it";
        for (int i = 0; i < 3; ++i) {
            follower.Move(c.standingMove);
            EXPECT_LT(Engine::Math::Angle(runner.transform().Rotation(), facing), 1e-3f);
        }
    }
}

TEST_F(TrackFollowing, LookForwardOnACurveFacesAlongTheChordOfTheMove) {
    // The track is replaced before Begin, so that start-up measures the curved one.
    info.Track = CurvedTrack(4, 21);
    follow.LookForward = true;
    Begin();
    follow.Move(3);
    Vector3 before = Position();
    follow.Move(0.5f);
    // The facing follows the straight line between the two positions, not the tangent at the new
    // one.
    ExpectNear(Forward(), Engine::Math::Normalize(Position() - before));
    EXPECT_NEAR(player.transform().Right().y, 0, 1e-5f);  // no roll: world up keeps the right level
}

// Up a ramp LookForward pitches the follower with the road; Upright turns it about world up only.
// The runner's body hangs below its follower and rises and falls along world y: in a pitched frame
// each of those moves shifted it along the road, and once the road turned, across it.
TEST_F(TrackFollowing, UprightFacesAlongTheRoadWithoutPitchingOnASlope) {
    info.Track.MovePoint(3, Vector3(0, 1, 2));  // the end anchor and its control: a ramp 1 m up
    info.Track.MovePoint(2, Vector3(0, 0.67f, 1.33f));
    info.Track.MovePoint(1, Vector3(0, 0.33f, 0.67f));
    follow.LookForward = true;
    for (bool upright : {false, true}) {
        SCOPED_TRACE(upright ? "upright" : "pitched");
        follow.Upright = upright;
        Begin();
        follow.Move(0.5f);
        follow.Move(0.5f);
        EXPECT_GT(Position().y, 0.2f) << "it climbs the ramp either way";
        if (upright) {
            ExpectNear(Forward(), Vector3(0, 0, 1));
            ExpectNear(player.transform().Up(), Vector3(0, 1, 0));
        } else {
            EXPECT_GT(Forward().y, 0.3f) << "faces up the ramp, as the design has it";
        }
        follow.Move(-1);
    }
}

TEST_F(TrackFollowing, WithoutLookForwardTheExtraRotationAccumulatesOnEveryMove) {
    follow.Rotation = Vector3(0, 90, 0);
    Begin();
    // Each move turns the player a further 90 degrees from its current rotation, so the fourth one
    // brings it back to +z.
    const Vector3 facings[] = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}};
    for (const Vector3& facing : facings) {
        follow.Move(0.1f);
        ExpectNear(Forward(), facing);
    }
}

TEST_F(TrackFollowing, AnExtraRotationChangedBetweenMovesIsTheOneComposedAtTheNextMove) {
    struct Step {
        Vector3 rotation;
        Vector3 facing;  // after the move
    };
    const Step steps[] = {{{0, 90, 0}, {1, 0, 0}}, {{0, -90, 0}, {0, 0, 1}}, {{0, 180, 0}, {0, 0, -1}},
                          {{0, 0, 0}, {0, 0, -1}}, {{0, 0, 0}, {0, 0, -1}},  {{0, 90, 0}, {-1, 0, 0}},
                          {{0, 90, 0}, {0, 0, 1}}};
    Begin();
    for (const Step& step : steps) {
        follow.Rotation = step.rotation;
        follow.Move(0.1f);
        ExpectNear(Forward(), step.facing);
    }
}

TEST_F(TrackFollowing, SnapToCurveStartsOnTheNearestSampleOfTheRawPointsAndAddsTheOwnerOffset) {
    owner.transform().SetPosition(Vector3(0, 0, 100));
    player.transform().SetPosition(Vector3(3, 0, 1));  // compared with the points as stored: near z = 1
    follow.SnapToCurve = true;
    Begin();
    // The search leaves out the owner's offset. With it the samples would start at z 100 and the
    // nearest would be the first, at distance 0. Instead the sample at time 0.5 wins, and the
    // offset is added only to the position, 1 + 100 = 101. Snapping also places the player during
    // start-up, without a Move.
    EXPECT_NEAR(follow.Distance(), 1, 1e-5f);
    ExpectNear(Position(), Vector3(0, 0, 101));
}

TEST_F(TrackFollowing, SnapToCurveNeverPicksTheEndAnchor) {
    player.transform().SetPosition(Vector3(0, 0, 9));
    follow.SnapToCurve = true;
    Begin();
    // The search tries times in steps of 1/64 and ends at 63/64, so a player beyond the end anchor
    // starts just before it.
    EXPECT_EQ(Position(), info.Track.EvaluateTime(63.0f / 64));
    EXPECT_FLOAT_EQ(follow.Distance(), info.Track.LUT[1008].Distance);  // time 63/64 = entry 1008 of 1024
}

TEST_F(TrackFollowing, SnapToCurveBelowSixtyFourSamplesCanLandPastTheTableAndUseTheTotalLengthRule) {
    player.transform().SetPosition(Vector3(0, 0, 9));
    follow.SnapToCurve = true;
    follow.EvaluationResolution = 4;
    Begin();
    // The four entries cover times only up to 0.75, so the distance is the time multiplied by the
    // total length, about 1.5227, which is still below MaxDistance.
    EXPECT_EQ(follow.Distance(), 0.984375f * 1.546875f);  // time 63/64, past the last entry 0.75
    EXPECT_EQ(follow.MaxDistance(), 1.546875f);
}

TEST_F(TrackFollowing, TheOwnersPositionIsReadOnEveryMoveAndEditsOfTheSharedTrackAreSeen) {
    owner.transform().SetPosition(Vector3(3, 0, 0));
    Begin();
    // A move of 0 leaves the distance alone but works out the position again, which makes a moved
    // owner or an edited point show up.
    follow.Move(0);
    EXPECT_EQ(Position(), Vector3(3, 0, 0));
    owner.transform().SetPosition(Vector3(0, 5, 0));
    follow.Move(0);
    EXPECT_EQ(Position(), Vector3(0, 5, 0));

    float length = follow.MaxDistance();
    info.Track.MovePoint(0, Vector3(1, 0, 0));
    follow.Move(0);
    // The edited anchor (1, 0, 0) plus the owner's (0, 5, 0).
    EXPECT_EQ(Position(), Vector3(1, 5, 0));
    EXPECT_EQ(follow.MaxDistance(), length);  // the end stays as taken at start-up
}

TEST_F(TrackFollowing, ATrackInitializedAwayFromTheOriginIsFollowedAtTwiceTheOffset) {
    owner.transform().SetPosition(Vector3(3, 0, 0));
    // Initialize builds the points around the owner's position, so point 0 already holds the 3.
    // The follower adds the owner's position again, which gives 6.
    info.Initialize();
    EXPECT_EQ(info.Track[0], Vector3(3, 0, 0));
    EXPECT_EQ(info.Track.PointCount(), 4);
    Begin();
    follow.Move(0);
    EXPECT_EQ(Position(), Vector3(6, 0, 0));
}

TEST_F(TrackFollowing, AFollowerWithoutATrackInfoFailsAtStartUpAndOnEveryMove) {
    follow.TrackInfo = nullptr;
    Begin();
    // The error from start-up is logged and does not leave Tick, while a direct call to Move
    // throws to its caller.
    EXPECT_TRUE(world.log().Contains("NullReferenceError", Engine::LogLevel::Error));
    EXPECT_TRUE(world.log().Contains("TrackFollow.Start", Engine::LogLevel::Error));
    EXPECT_THROW(follow.Move(0.1f), Engine::NullReferenceError);
}

TEST_F(TrackFollowing, AFollowerWhoseTrackOwnerWasDestroyedFailsOnMove) {
    Begin();
    follow.Move(0.5f);
    world.Destroy(owner);
    world.Tick();
    // An earlier move that worked does not help here: the follower needs the owner on every move.
    EXPECT_THROW(follow.Move(0.1f), Engine::NullReferenceError);
}

TEST_F(TrackFollowing, APlayerWithoutAFollowerFailsOnEveryFrame) {
    GameObject& lone = world.CreateObject("Lone");
    lone.AddComponent<PlayerController>();
    world.Tick(3);
    size_t errors = 0;
    for (const Engine::LogLine& line : world.log().Lines())
        if (line.text.find("PlayerController.Update") != std::string::npos) ++errors;
    // The count of three shows that a failed update is logged and the component is still updated
    // in the next frame.
    EXPECT_EQ(errors, 3u);
}

TEST_F(TrackFollowing, ThePlayerUsesScaledFrameTimeAndStandsStillWhilePaused) {
    PlayerController& controller = player.AddComponent<PlayerController>();
    controller.Speed = 1.5f;
    world.Tick(4);
    // Four frames of 1.5 / 60 = 0.025 make 0.1. The five paused frames add nothing, and one frame
    // at time scale 2 adds 0.05, which gives 0.15.
    EXPECT_NEAR(follow.Distance(), 0.1f, 1e-6f);
    world.time().SetTimeScale(0);
    Vector3 paused = Position();
    world.Tick(5);
    EXPECT_EQ(Position(), paused);
    world.time().SetTimeScale(2);
    world.Tick();
    EXPECT_NEAR(follow.Distance(), 0.15f, 1e-6f);
}
